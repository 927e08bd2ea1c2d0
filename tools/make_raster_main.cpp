// SPDX-License-Identifier: Apache-2.0
// make-raster: writes a CUPS raster job of card-sized RGB pages (8 bits per colour, chunked), as
// CUPS's own filters hand it to a printer driver: for benchmarks and for trying the filter
// alone.
//   make-raster DPI PAGES [COPIES] > job.ras
#include <cups/raster.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The CR80 card size of the sample PPDs (the printers' imageable area), portrait, so that every
// row of a page is printed.
constexpr double CARD_WIDTH_POINTS = 150.23;
constexpr double CARD_HEIGHT_POINTS = 239.81;

// A page that is not plain: blends in both directions and a band that changes with the page.
void fillRow(std::vector<unsigned char>& row, unsigned width, unsigned y, unsigned height,
             unsigned page) {
    for (unsigned x = 0; x < width; ++x) {
        unsigned char* pixel = &row[3 * x];
        pixel[0] = static_cast<unsigned char>(255 * x / width);
        pixel[1] = static_cast<unsigned char>(255 * y / height);
        pixel[2] = static_cast<unsigned char>(((x / 16 + y / 16 + page) % 2) ? 200 : 40);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make-raster DPI PAGES [COPIES] > job.ras\n");
        return 2;
    }
    const unsigned dpi = static_cast<unsigned>(std::atoi(argv[1]));
    const unsigned pages = static_cast<unsigned>(std::atoi(argv[2]));
    const unsigned copies = argc == 4 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    if (dpi == 0 || dpi > 1200 || copies == 0) {
        std::fprintf(stderr, "make-raster: DPI 1 to 1200, COPIES at least 1\n");
        return 2;
    }
    cups_raster_t* raster = cupsRasterOpen(STDOUT_FILENO, CUPS_RASTER_WRITE);
    if (raster == nullptr) {
        return 1;
    }
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    header.HWResolution[0] = header.HWResolution[1] = dpi;
    header.PageSize[0] = static_cast<unsigned>(CARD_WIDTH_POINTS + 0.5);
    header.PageSize[1] = static_cast<unsigned>(CARD_HEIGHT_POINTS + 0.5);
    header.cupsPageSize[0] = static_cast<float>(CARD_WIDTH_POINTS);
    header.cupsPageSize[1] = static_cast<float>(CARD_HEIGHT_POINTS);
    header.cupsWidth = static_cast<unsigned>(CARD_WIDTH_POINTS * dpi / 72.0);
    header.cupsHeight = static_cast<unsigned>(CARD_HEIGHT_POINTS * dpi / 72.0);
    header.cupsBitsPerColor = 8;
    header.cupsBitsPerPixel = 24;
    header.cupsBytesPerLine = header.cupsWidth * 3;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = CUPS_CSPACE_RGB;
    header.NumCopies = copies;
    std::vector<unsigned char> row(header.cupsBytesPerLine);
    for (unsigned page = 0; page < pages; ++page) {
        if (!cupsRasterWriteHeader2(raster, &header)) {
            return 1;
        }
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            fillRow(row, header.cupsWidth, y, header.cupsHeight, page);
            if (cupsRasterWritePixels(raster, row.data(), header.cupsBytesPerLine) == 0) {
                return 1;
            }
        }
    }
    cupsRasterClose(raster);
    return 0;
}
