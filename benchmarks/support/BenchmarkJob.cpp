// SPDX-License-Identifier: Apache-2.0
#include "BenchmarkJob.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace benchjob {

const char kModel[] = "Ostravine CP40";

std::string modelsText() {
    std::ifstream in(std::string(RDF_DATA_DIR) + "/printer-models.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Any resolution other than 600 gets the 300-dpi size of 626 by 999 pixels; 600 gives 1252 by
// 1998.
Page pageLines(unsigned resolution, int seed) {
    // The image area of a CR80 card of the sample model.
    const int width = resolution == 600 ? 1252 : 626;
    const int lines = resolution == 600 ? 1998 : 999;
    Page page(static_cast<size_t>(lines));
    for (int y = 0; y < lines; ++y) {
        Line& line = page[static_cast<size_t>(y)];
        // Each pixel is four bytes, the fourth always 0.
        line.resize(static_cast<size_t>(width) * 4);
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &line[static_cast<size_t>(x) * 4];
            // The page is cut into 64-pixel squares, and those whose row and column add to a
            // multiple of 4 are white: x = 200, y = 70 gives 3 + 1 = 4 and is white, x = 130, y =
            // 70 gives 3 and is not.
            const bool flat = (y / 64 + x / 64) % 4 == 0;
            // The seed shifts red by 17 per step and blue by 1, so seeds 1 and 2 make two
            // different pages.
            p[0] = flat ? 255 : static_cast<unsigned char>((x + seed * 17) & 0xFF);
            p[1] = flat ? 255 : static_cast<unsigned char>((y + x / 3) & 0xFF);
            p[2] = flat ? 255 : static_cast<unsigned char>(((x ^ y) + seed) & 0xFF);
            p[3] = 0;
        }
    }
    return page;
}

// Any nonzero result ends the process; stdout is flushed first so the message, with the result in
// hex, is not lost by abort.
void check(int result, const char* what) {
    if (result != 0) {
        std::printf("%s failed: %x\n", what, static_cast<unsigned>(result));
        std::fflush(stdout);
        std::abort();
    }
}

namespace {

void set(InternalApiHandle* handle, const char* category, const char* property, const char* value) {
    if (RdfSetPropertyValue(handle, category, property, value) != 0) {
        std::printf("setting %s/%s refused\n", category, property);
        std::fflush(stdout);
        std::abort();
    }
}

} // namespace

// The caller owns the returned handle and must end it with RdfDestroyHandle.
InternalApiHandle* openJob(const std::string& models, const JobShape& shape) {
    InternalApiHandle* handle = nullptr;
    check(RdfCreateHandle(&handle, models.c_str(), kModel), "RdfCreateHandle");
    set(handle, "ImageColor", "Sharpness", "2");
    set(handle, "ImageColor", "Contrast", "5");
    set(handle, "ImageColor", "Gamma", "3");
    set(handle, "DeviceOptions", "EncryptJobData", shape.encrypted ? "true" : "false");
    set(handle, "DeviceOptions", "DualSided", shape.duplex ? "true" : "false");
    return handle;
}

void printSide(InternalApiHandle* handle, const JobShape& shape, const Page& page,
               std::vector<unsigned char>& scratch) {
    // The resolution is set again on every side, before RdfStartPage.
    const std::string resolution = std::to_string(shape.resolution);
    set(handle, "Hidden", "ResolutionX", resolution.c_str());
    set(handle, "Hidden", "ResolutionY", resolution.c_str());
    check(RdfStartPage(handle, nullptr), "RdfStartPage");
    for (const Line& source : page) {
        // Colour lines are corrected in place, so each write gets a fresh copy of the source line.
        scratch.assign(source.begin(), source.end());
        // The line holds one row, its width in pixels at four bytes each, 32 bits per pixel as a
        // colour image.
        PrintLine line = {
            1, static_cast<int32_t>(source.size() / 4), 0, 0, 32, IMAGE_TYPE_COLOR, scratch.data()};
        check(RdfWritePrintLine(handle, &line), "RdfWritePrintLine");
    }
    check(RdfEndPage(handle), "RdfEndPage");
}

} // namespace benchjob
