// SPDX-License-Identifier: Apache-2.0
#include "PngFile.h"

#include <png.h>

#include <cstdio>

namespace {

// libpng reports errors by longjmp, so nothing here may own memory.
bool writeRows(png_structp png, png_infop info, FILE* file, png_uint_32 width, png_bytepp rows,
               png_uint_32 height) {
    // setjmp returns nonzero when libpng longjmps back after an error, so the write returns false
    // and the caller still frees the structs and closes the file.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writeGreyPng(const std::string& path, unsigned width,
                  const std::vector<std::vector<uint8_t>>& rows) {
    // Rows are copied into rows of exactly width bytes, prefilled with 255 (white): a short row is
    // padded and a long one cut, so each pointer handed to libpng covers width bytes.
    std::vector<std::vector<uint8_t>> padded(rows.size(), std::vector<uint8_t>(width, 255));
    std::vector<png_bytep> pointers;
    for (size_t y = 0; y < rows.size(); ++y) {
        std::copy(rows[y].begin(), rows[y].begin() + std::min<size_t>(width, rows[y].size()),
                  padded[y].begin());
        pointers.push_back(padded[y].data());
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // info is created only if png was. The ok chain stops at the first null, and destroy is given
    // null for any struct that was never made.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr &&
              writeRows(png, info, file, width, pointers.data(),
                        static_cast<png_uint_32>(pointers.size()));
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // The file is closed even when writing failed; the result is true only if both the write and
    // the close succeeded.
    return std::fclose(file) == 0 && ok;
}
