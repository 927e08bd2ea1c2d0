// SPDX-License-Identifier: Apache-2.0
#include "OnePageJob.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A 300 dpi line of a CR80 card, and a line far wider than any card.
constexpr int CARD_WIDTH = 648;
constexpr int WIDE_WIDTH = 5000;

// Accepts 0 and any result whose top four bits are 0xE, so a refused call lets the job run on. For
// example, 0xE0000012 masks to 0xE0000000 and passes, while 0x80000001 or a positive 5 prints and
// aborts.
void check(int result) {
    // Driver error codes all lie in 0xE0000000 to 0xEFFFFFFF.
    if (result != 0 && (static_cast<unsigned>(result) & 0xF0000000u) != 0xE0000000u) {
        std::fprintf(stderr, "unexpected API result %#x\n", static_cast<unsigned>(result));
        std::abort();
    }
}

FILE* discardStream() {
    // Opened once on the first call and kept for the whole process, so every input writes its job
    // output into the same discarded stream.
    static FILE* stream = std::fopen("/dev/null", "wb");
    return stream;
}

void writeLine(InternalApiHandle* handle, int imageType, int bpp, int width, unsigned seed) {
    // Rounds up to whole bytes: 648 pixels give (648 + 7) / 8 = 81 bytes at 1 bpp and 2592 bytes
    // at 32 bpp.
    std::vector<unsigned char> pixels((static_cast<size_t>(width) * bpp + 7) / 8);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // A fixed pattern that changes with the seed, so the same input always feeds the same
        // pixels.
        pixels[i] = static_cast<unsigned char>((i * 37 + seed * 101) ^ (i >> 3));
    }
    // The line only points into `pixels`, which lives until RdfWritePrintLine returns.
    PrintLine line = {1, width, 0, 0, bpp, imageType, pixels.data()};
    check(RdfWritePrintLine(handle, &line));
}

} // namespace

void runOnePageJob(InternalApiHandle* handle, const char* pageProperties) {
    check(RdfEnableLogging(handle, 31, nullptr));
    check(RdfStartDocument(handle, discardStream()));
    // The resolution goes in after the document start and before the page start.
    check(RdfSetPropertyValue(handle, "Hidden", "ResolutionX", "300"));
    check(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", "300"));
    check(RdfStartPage(handle, pageProperties));
    check(RdfWriteMagneticTrack(handle, "CARDWEAVE 123", 1));
    check(RdfWriteMagneticTrack(handle, "1234567890", 2));
    check(RdfWriteMagneticTrack(handle, "555", 3));
    // The two masks come before any colour line of the page.
    writeLine(handle, IMAGE_TYPE_PRINT_AREA_MASK, 1, CARD_WIDTH, 1);
    writeLine(handle, IMAGE_TYPE_K_PANEL_MASK, 1, CARD_WIDTH, 2);
    for (unsigned y = 0; y < 12; ++y) {
        writeLine(handle, IMAGE_TYPE_COLOR, 32, CARD_WIDTH, y);
    }
    // One colour line much wider than the card's 648 pixels.
    writeLine(handle, IMAGE_TYPE_COLOR, 32, WIDE_WIDTH, 3);
    writeLine(handle, IMAGE_TYPE_COLOR_RESIN_BLACK, 32, CARD_WIDTH, 4);
    // Each of the three panel types is sent at 1, 8 and 32 bits per pixel, nine lines in all.
    for (int bpp : {1, 8, 32}) {
        writeLine(handle, IMAGE_TYPE_RESIN_BLACK, bpp, CARD_WIDTH, 5);
        writeLine(handle, IMAGE_TYPE_F_PANEL, bpp, CARD_WIDTH, 6);
        writeLine(handle, IMAGE_TYPE_I_PANEL, bpp, CARD_WIDTH, 7);
    }
    writeLine(handle, IMAGE_TYPE_RESIN_SCRAMBLE_1, 32, CARD_WIDTH, 8);
    writeLine(handle, IMAGE_TYPE_RESIN_SCRAMBLE_2, 32, CARD_WIDTH, 9);
    check(RdfEndPage(handle));
    check(RdfEndDocument(handle));
    check(RdfDisableLogging(handle));
}
