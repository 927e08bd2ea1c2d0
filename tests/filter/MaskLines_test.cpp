// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "MaskLines.h"
#include "MemoryRaster.h"
#include "RecordingSink.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Mode = MaskSettings::Mode;

// The given areas fill slots 0, 1, 2 and so on, in order, and each of those slots is enabled.
// Image type 48 is used unless another is given.
MaskSettings maskOf(Mode mode, std::vector<MaskArea> areas, int imageType = 48) {
    MaskSettings mask;
    mask.send = true;
    mask.imageType = imageType;
    mask.mode = mode;
    for (size_t i = 0; i < areas.size(); ++i) {
        mask.enabled[i] = true;
        mask.areas[i] = areas[i];
    }
    return mask;
}

// The origin and lengths are 64-bit, so the tests can use values whose sums do not fit in 32 bits.
MaskArea area(int64_t x, int64_t y, int64_t width, int64_t height) {
    return MaskArea::fromOriginAndLength(x, y, width, height);
}

// The line of row y pixel by pixel: whether an enabled area holds the pixel, the bits appended
// most significant first to a cleared line.
Bytes referenceLine(const MaskSettings& mask, int64_t y, int width) {
    Bytes bits(maskLineBytes(width), 0);
    // AllSet fills whole bytes, including the padding bits past the last pixel. OutsideSet leaves
    // those padding bits clear.
    if (mask.mode == Mode::AllSet) {
        return Bytes(bits.size(), 0xFF);
    }
    for (int x = 0; x < width; ++x) {
        bool in = false;
        // Disabled slots never hold a pixel. The search stops at the first enabled area that holds
        // it.
        for (int i = 0; i < MaskSettings::kAreaCount && !in; ++i) {
            in = mask.enabled[size_t(i)] && isBitInArea(mask, i, x, y);
        }
        const bool bit = mask.mode == Mode::AreasSet ? in : !in;
        if (bit) {
            // For example, x = 12 goes in byte 12/8 = 1 with mask 0x80 >> 4 = 0x08.
            bits[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return bits;
}

Bytes builtLine(const MaskSettings& mask, int64_t y, int width) {
    Bytes bits(maskLineBytes(width) + 1, 0xA5); // a stale line; the guard byte must stay
    // Every byte must be rewritten, because the buffer starts stale with 0xA5 and bits outside the
    // areas must come out clear. Only maskLineBytes(width) bytes may be touched, which the guard
    // byte checks.
    applyMaskAreas(mask, bits.data(), y, width);
    EXPECT_EQ(bits.back(), 0xA5);
    bits.pop_back();
    return bits;
}

TEST(MaskLines, PixelTwelveOfAThirteenPixelLineIsBitThreeOfByteOne) {
    const MaskSettings mask = maskOf(Mode::AreasSet, {area(12, 0, 1, 1)});
    EXPECT_EQ(builtLine(mask, 0, 13), (Bytes{0x00, 0x08}));
    EXPECT_EQ(builtLine(mask, 1, 13), (Bytes{0x00, 0x00}));
}

TEST(MaskLines, OutsideTheAreasEveryPixelIsSetButTheBitsPastTheLine) {
    const MaskSettings mask = maskOf(Mode::OutsideSet, {area(2, 0, 3, 1)});
    // The area covers pixels 2 to 4 of row 0, so byte 0 is 11000111 = 0xC7. Pixels 8 to 12 set the
    // top five bits of byte 1 (0xF8). Row 5 lies below the one-row area, so every pixel there is
    // set.
    EXPECT_EQ(builtLine(mask, 0, 13), (Bytes{0xC7, 0xF8}));
    EXPECT_EQ(builtLine(mask, 5, 13), (Bytes{0xFF, 0xF8}));
}

TEST(MaskLines, AllSetSetsWholeBytes) {
    const MaskSettings mask = maskOf(Mode::AllSet, {});
    EXPECT_EQ(builtLine(mask, 0, 13), (Bytes{0xFF, 0xFF}));
    // A zero-width line has no bytes at all.
    EXPECT_EQ(builtLine(mask, 0, 0), Bytes{});
}

TEST(MaskLines, AreasTestEachIndexAndNothingElse) {
    const MaskSettings mask = maskOf(Mode::AreasSet, {area(10, 10, 100, 50)});
    // An area starts inclusively and ends exclusively: x runs over 10..109 and y over 10..59.
    EXPECT_TRUE(isBitInArea(mask, 0, 10, 10));
    EXPECT_TRUE(isBitInArea(mask, 0, 109, 59));
    EXPECT_FALSE(isBitInArea(mask, 0, 110, 59));
    EXPECT_FALSE(isBitInArea(mask, 0, 109, 60));
    EXPECT_FALSE(isBitInArea(mask, 0, 9, 10));
    // Slot 1 was never enabled, and indexes -1 and 5 also give false.
    EXPECT_FALSE(isBitInArea(mask, 1, 10, 10));
    EXPECT_FALSE(isBitInArea(mask, -1, 10, 10));
    EXPECT_FALSE(isBitInArea(mask, 5, 10, 10));
}

// Lines built span by span equal lines built pixel by pixel, for areas of every kind: inside,
// across and beyond the line's ends, overlapping, disabled, empty, negative, and with origins
// and lengths whose sum does not fit in 32 bits.
TEST(MaskLines, LinesEqualThePixelByPixelDefinition) {
    // The last set places spans that start and end on and off byte boundaries, including a whole
    // byte (16..23).
    std::vector<std::vector<MaskArea>> areaSets = {
        {},
        {area(10, 10, 100, 50)},
        {area(0, 0, 8, 3), area(7, 1, 9, 2)},
        {area(-5, -5, 12, 12), area(30, 0, 1000, 4)},
        {area(3, 0, 0, 9), area(4, 0, -2, 9), area(5, 2, 4, -1)},
        {area(INT_MAX, 0, INT_MAX, 9), area(-(INT64_C(1) << 40), 1, INT_MAX, 2)},
        {area(1, 0, 1, 9), area(9, 0, 7, 9), area(16, 0, 8, 9), area(25, 0, 15, 9),
         area(47, 0, 2, 9)},
    };
    for (Mode mode : {Mode::AreasSet, Mode::OutsideSet, Mode::AllSet}) {
        for (size_t set = 0; set < areaSets.size(); ++set) {
            MaskSettings mask = maskOf(mode, areaSets[set]);
            if (set == 2) {
                // The two areas of set 2 overlap, so this checks that the second one no longer
                // sets or clears any bits.
                mask.enabled[1] = false; // a disabled area masks nothing
            }
            // The widths sit around byte boundaries: one bit, just under, at and just over 8, and
            // several whole and partial bytes.
            for (int width : {1, 7, 8, 9, 13, 16, 49, 130}) {
                // The rows lie just inside and just outside the areas' top and bottom edges,
                // including a negative row.
                for (int64_t y : {-1, 0, 1, 2, 3, 9, 10, 59, 60}) {
                    EXPECT_EQ(builtLine(mask, y, width), referenceLine(mask, y, width))
                        << "mode " << int(mode) << " set " << set << " width " << width << " y "
                        << y;
                }
            }
        }
    }
}

// Sends a mask for a blank RGB page of the given size into a recording sink, and keeps how many
// lines sendMaskData reports as sent.
struct MaskPage {
    RecordingSink sink;
    int exitCode = 0;
    int sent = 0;

    void run(const MaskSettings& mask, unsigned width, unsigned height) {
        const cups_page_header2_t header = MemoryRaster::rgbHeader(width, height);
        auto buffer = PrintLineBuffer::create(width);
        FilterJob job;
        job.sink = &sink;
        job.exitCode = &exitCode;
        sent = sendMaskData(job, header, *buffer, mask);
    }
};

TEST(MaskLines, AMaskIsOneLinePerRasterRow) {
    // Image type 49 must reach every line unchanged.
    const MaskSettings mask = maskOf(Mode::OutsideSet, {area(10, 10, 100, 50)}, 49);
    MaskPage page;
    page.run(mask, 120, 70);
    EXPECT_EQ(page.sent, 70);
    EXPECT_EQ(page.exitCode, 0);
    ASSERT_EQ(page.sink.lines.size(), 70u);
    for (int y = 0; y < 70; ++y) {
        const RecordingSink::Line& line = page.sink.lines[size_t(y)];
        EXPECT_EQ(line.lineCount, 1);
        EXPECT_EQ(line.width, 120);
        EXPECT_EQ(line.bpp, 1);
        EXPECT_EQ(line.imageType, 49);
        // Row y of the page must be the line the pixel-by-pixel definition gives for y.
        EXPECT_EQ(line.bytes, referenceLine(mask, y, 120)) << "row " << y;
    }
}

TEST(MaskLines, AMaskNotAskedForSendsNothing) {
    MaskSettings mask = maskOf(Mode::AllSet, {});
    // With send off, nothing is sent, whatever the mode and areas are.
    mask.send = false;
    MaskPage page;
    page.run(mask, 20, 10);
    EXPECT_EQ(page.sent, 0);
    EXPECT_TRUE(page.sink.lines.empty());
}

TEST(MaskLines, ARefusedLineFailsTheJobAndEndsTheMask) {
    MaskPage page;
    // The sink refuses the line at index 3 but still records it. That makes 4 recorded lines, of
    // which 3 count as sent, and no line follows the refused one.
    page.sink.refuseAt = 3;
    page.run(maskOf(Mode::AllSet, {}), 20, 10);
    EXPECT_EQ(page.sent, 3);
    EXPECT_EQ(page.exitCode, 1);
    EXPECT_EQ(page.sink.lines.size(), 4u);
}

} // namespace
