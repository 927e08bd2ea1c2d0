// SPDX-License-Identifier: Apache-2.0
#include "ImageRotation.h"

#include <cstring>
#include <new>

#include "PropertyTable.h"

RotationSettings readRotationSettings() {
    RotationSettings settings;
    settings.rotateFront = comparePropertyValue(eRotateImageFront, "True");
    settings.rotateBack = comparePropertyValue(eRotateImageBack, "True");
    settings.backOnly = comparePropertyValue(ePrintBackOnly, "True");
    return settings;
}

bool isPageRotated(const RotationSettings& settings, int side) {
    // In a back-only job every page counts as a back side; e.g. side 0 with backOnly set and
    // rotateBack clear is turned.
    if (settings.backOnly || side != 0) {
        return !settings.rotateBack;
    }
    return settings.rotateFront;
}

namespace {

// Copies one row into its turned place ending at `end`: the padding bytes last, in their order,
// and before them the pixels from the last to the first, each keeping its byte order.
template <size_t BytesPerPixel>
void turnPixels(unsigned char* out, const unsigned char* row, size_t pixels, size_t bytesPerPixel) {
    // BytesPerPixel 0 falls back to the run-time width; a fixed 3 lets the compiler specialise the
    // inner loop for three-byte pixels.
    const size_t step = BytesPerPixel != 0 ? BytesPerPixel : bytesPerPixel;
    // Reads backwards from just past the last pixel while writing forwards; e.g. three-byte pixels
    // A, B, C come out as C, B, A, each in its own byte order.
    const unsigned char* in = row + pixels * step;
    for (size_t x = 0; x < pixels; ++x) {
        in -= step;
        for (size_t b = 0; b < step; ++b) {
            out[b] = in[b];
        }
        out += step;
    }
}

void turnRow(unsigned char* end, const unsigned char* row, size_t pixels, size_t bytesPerPixel,
             size_t bytesPerRow) {
    const size_t pixelBytes = pixels * bytesPerPixel;
    // The caller has checked that the pixels fit in bytesPerRow, so this subtraction cannot wrap.
    const size_t padding = bytesPerRow - pixelBytes;
    std::memcpy(end - padding, row + pixelBytes, padding);
    unsigned char* out = end - bytesPerRow;
    if (bytesPerPixel == 3) {
        turnPixels<3>(out, row, pixels, bytesPerPixel);
    } else {
        turnPixels<0>(out, row, pixels, bytesPerPixel);
    }
}

} // namespace

RotatedPage checkAndRotateImage(cups_raster_t* raster, const cups_page_header2_t& header,
                                unsigned char* row, int side, const RotationSettings& settings) {
    RotatedPage page;
    if (!isPageRotated(settings, side)) {
        return page;
    }
    // Fewer than 8 bits per pixel give 0 bytes per pixel, and such pages are not turned.
    const size_t bytesPerPixel = header.cupsBitsPerPixel / 8;
    const uint64_t pixelBytes = uint64_t(header.cupsWidth) * bytesPerPixel;
    const uint64_t total = uint64_t(header.cupsHeight) * header.cupsBytesPerLine;
    // Rows too short for their pixels, or pages over 256 MiB (268435456 bytes), return no bytes,
    // and the page is printed as it comes.
    if (bytesPerPixel == 0 || pixelBytes > header.cupsBytesPerLine ||
        total > kMaxRotatedPageBytes) {
        return page;
    }
    // Not cleared: only the rows read are ever sent.
    page.bytes.reset(new (std::nothrow) unsigned char[total > 0 ? total : 1]);
    // The size is at least 1, so even a page of zero height gets a buffer; only a failed
    // allocation returns no bytes here.
    if (!page.bytes) {
        return page;
    }
    page.bytesPerRow = header.cupsBytesPerLine;
    unsigned char* end = page.bytes.get() + total;
    // Stops at the header's height or at the first failed read; after a short read the front of
    // the buffer stays unfilled.
    while (page.rows < header.cupsHeight &&
           cupsRasterReadPixels(raster, row, header.cupsBytesPerLine) != 0) {
        turnRow(end, row, header.cupsWidth, bytesPerPixel, page.bytesPerRow);
        end -= page.bytesPerRow;
        ++page.rows;
    }
    // Rows fill from the end, so firstRow skips the unfilled front; e.g. height 100 with 98 rows
    // read gives firstRow 2, and row(0) is the last row read.
    page.firstRow = header.cupsHeight - page.rows;
    return page;
}
