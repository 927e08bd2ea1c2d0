// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PrintLine.h"
#include "Sharpness.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"

namespace {

// Builds the three settings Sharpness::initialize reads. lineWidth caps how many pixels of a line
// are filtered: with 3, LineWiderThanTheHeadIsSharpenedOverTheHeadOnly leaves pixels 3 and 4
// alone.
boost::shared_ptr<Properties> sharpnessSnapshot(int sharpness, unsigned lineWidth = 16) {
    return SnapshotBuilder()
        .set(EnumCategory::Hidden, EnumProperty::PrintLineWidthStandard, lineWidth)
        .set(EnumCategory::Hidden, EnumProperty::ResolutionX, 300u)
        .set(EnumCategory::ImageColor, EnumProperty::Sharpness, sharpness)
        .build();
}

// A 32-bit line whose red, green and blue bytes take the given values; black byte 7.
std::vector<unsigned char> rgbLine(const std::vector<int>& values) {
    std::vector<unsigned char> bytes;
    for (int v : values) {
        // Each value fills one 4-byte pixel, so channel ch of pixel x sits at byte x * 4 + ch.
        // That is the layout referenceSharpen indexes, and channel 3 is the black byte.
        bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 7});
    }
    return bytes;
}

// The record points into the caller's vector without copying, so apply writes its result back into
// `bytes`. The vector must outlive the record and must not be resized while the record is in use.
PrintLine recordOf(std::vector<unsigned char>& bytes, int bpp = 32) {
    PrintLine line{};
    line.iLineCount = 1;
    // The width is in pixels, taken from the byte count. Twenty bytes at 32 bpp give 5 pixels,
    // while the four bytes of OnlyThirtyTwoBitLinesAreTouched give 4 pixels at 8 bpp and 32 at 1
    // bpp.
    line.iWidth = int32_t(bytes.size() * 8 / bpp);
    line.iBpp = bpp;
    line.iImageType = IMAGE_TYPE_COLOR;
    line.pData = bytes.data();
    return line;
}

// Sharpens `lines` in order and gives them back.
std::vector<std::vector<unsigned char>> sharpen(Sharpness& sharpness,
                                                std::vector<std::vector<unsigned char>> lines) {
    // Each line goes in as its own one-line record, in order, because the result for a line
    // depends on the lines handed in before it. `lines` is taken by value, so the caller's copy
    // stays unsharpened for comparison.
    for (auto& bytes : lines) {
        PrintLine line = recordOf(bytes);
        sharpness.apply(&line);
    }
    return lines;
}

// The filter written out pixel by pixel over copies of the unsharpened lines: this line's value
// scaled up, less the neighbour terms of the three pixels around it in this line and the line two
// before, and of the left and right pixels of the line before (the first line stands in for the
// lines before it).
std::vector<std::vector<unsigned char>>
referenceSharpen(int strength, const std::vector<std::vector<unsigned char>>& lines) {
    // The tables follow the filter's arithmetic. At strength 50, centreOf[v] = 16v and
    // neighbourOf[v] = (8v + 4) >> 3 = v. At strength 0, centreOf[v] = 8v and every neighbour term
    // is (0 + 4) >> 3 = 0.
    int centreOf[256];
    int neighbourOf[256];
    for (int v = 0; v < 256; ++v) {
        // The centre weight is truncated toward zero. At strength 99 it becomes 800v and the
        // neighbour term (792v + 4) >> 3 = 99v.
        centreOf[v] = int(v * 800.0 / (100.0 - strength));
        neighbourOf[v] = (centreOf[v] - 8 * v + 4) >> 3;
    }
    // The output starts as a copy, so the first and last pixel of each line and every black byte
    // keep their input values.
    std::vector<std::vector<unsigned char>> out = lines;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        const auto& here = lines[y];
        const auto& before = lines[y >= 1 ? y - 1 : 0];
        const auto& twoBefore = lines[y >= 2 ? y - 2 : 0];
        const int pixels = int(here.size() / 4);
        // Only inner pixels are filtered, so lines of 1 or 2 pixels come back unchanged.
        for (int x = 1; x < pixels - 1; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                auto at = [&](const std::vector<unsigned char>& row, int column) {
                    return neighbourOf[row[std::size_t(column) * 4 + ch]];
                };
                // Eight terms are subtracted: three from this line (the pixel's own term
                // included), three from the line two before, and the two side pixels of the line
                // before. All of them are read from the unsharpened input, never from earlier
                // output.
                int s = centreOf[here[std::size_t(x) * 4 + ch]];
                for (int dx = -1; dx <= 1; ++dx) {
                    s -= at(here, x + dx) + at(twoBefore, x + dx);
                }
                s -= at(before, x - 1) + at(before, x + 1);
                // Rounds by adding 4 before the shift, then clamps to a byte. For example, -20
                // gives 0 and 2100 gives 255.
                out[y][std::size_t(x) * 4 + ch] = uint8_t(std::clamp((s + 4) >> 3, 0, 255));
            }
        }
    }
    return out;
}

} // namespace

// A fixed seed keeps the random lines the same on every run. The strengths include a negative
// value and the edges 0 and 99. Widths 1 and 2 have no inner pixel, so they check that those lines
// pass through.
TEST(Sharpness, RandomLinesMatchTheFilterWrittenOutPixelByPixel) {
    std::mt19937 random(1212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int strength : {-1000, 0, 1, 37, 50, 80, 99}) {
        for (int pixels : {1, 2, 3, 4, 16}) {
            std::vector<std::vector<unsigned char>> lines(6);
            for (auto& line : lines) {
                line.resize(std::size_t(pixels) * 4);
                for (auto& b : line) {
                    b = uint8_t(byte(random));
                }
            }
            Sharpness sharpness;
            sharpness.initialize(sharpnessSnapshot(strength));
            // The filter receives a copy of `lines`, so the reference works on the same
            // unsharpened input.
            EXPECT_EQ(referenceSharpen(strength, lines), sharpen(sharpness, lines))
                << "strength " << strength << ", " << pixels << " pixels";
        }
    }
}

// At strength 0 the neighbour terms are 0 and the centre is 8v, and (8v + 4) >> 3 gives back v.
// getLineCount counts the three lines passed to apply.
TEST(Sharpness, StrengthZeroLeavesEveryLineUnchanged) {
    Sharpness sharpness;
    sharpness.initialize(sharpnessSnapshot(0));
    std::vector<std::vector<unsigned char>> lines = {rgbLine({0, 255, 10, 200, 30}),
                                                     rgbLine({255, 0, 128, 1, 99}),
                                                     rgbLine({5, 250, 60, 70, 80})};
    EXPECT_EQ(lines, sharpen(sharpness, lines));
    EXPECT_EQ(3, sharpness.getLineCount());
}

// On a flat area, 8 x neighbourOf[v] lies within centreOf[v] - 8v - 3 and centreOf[v] - 8v + 4.
// The sum therefore falls between 8v - 4 and 8v + 3, and (s + 4) >> 3 gives v again.
TEST(Sharpness, FlatAreasStayFlatAtEveryStrength) {
    for (int strength : {0, 25, 50, 90, 99}) {
        for (int value : {0, 1, 77, 128, 254, 255}) {
            Sharpness sharpness;
            sharpness.initialize(sharpnessSnapshot(strength));
            std::vector<std::vector<unsigned char>> lines(4, rgbLine(std::vector<int>(6, value)));
            EXPECT_EQ(lines, sharpen(sharpness, lines)) << strength << " " << value;
        }
    }
}

TEST(Sharpness, ThreePixelLineChangesOnlyItsMiddle) {
    Sharpness sharpness;
    sharpness.initialize(sharpnessSnapshot(50));
    std::vector<unsigned char> bytes = rgbLine({100, 120, 100});
    PrintLine line = recordOf(bytes);
    sharpness.apply(&line);
    // Strength 50: centre 16 x 120 less the stored neighbours 3 x 100 + 2 x 120 + 3 x 100 of
    // this line standing in for the lines above, (1080 + 4) >> 3.
    EXPECT_EQ(rgbLine({100, 135, 100}), std::vector<unsigned char>(bytes));
    // The black byte is never touched.
    EXPECT_EQ(7, bytes[7]);
}

TEST(Sharpness, NeighboursComeFromTheTwoLinesBeforeAndThisLine) {
    // At strength 50 the stored value of a byte is the byte itself and the centre weight 16.
    // Line 2: 16 x 60 - (10 + 10 + 10) - (10 + 10) - (20 + 60 + 20) = 810, (810 + 4) >> 3 = 101.
    // Line 3: 16 x 30 - (10 + 10 + 10) - (20 + 20) - (30 + 30 + 30) = 320, (320 + 4) >> 3 = 40:
    // the line before gives only its two side pixels, this line all three.
    Sharpness sharpness;
    sharpness.initialize(sharpnessSnapshot(50));
    auto result =
        sharpen(sharpness, {rgbLine({10, 10, 10}), rgbLine({20, 60, 20}), rgbLine({30, 30, 30})});
    // The first line is flat and stands in for both lines before it, so it stays at 10.
    EXPECT_EQ(rgbLine({10, 10, 10}), result[0]);
    EXPECT_EQ(rgbLine({20, 101, 20}), result[1]);
    EXPECT_EQ(rgbLine({30, 40, 30}), result[2]);
}

// At 100 or more, the 100 - strength divisor of the reference formula would be zero or negative.
// Instead, each such strength must log a CRIT line and sharpen exactly like 99.
TEST(Sharpness, StrengthOfHundredOrMoreActsAsNinetyNine) {
    std::vector<std::vector<unsigned char>> lines = {rgbLine({100, 101, 100, 99}),
                                                     rgbLine({100, 102, 98, 100})};
    Sharpness reference;
    reference.initialize(sharpnessSnapshot(99));
    auto expected = sharpen(reference, lines);
    for (int strength : {100, 1000}) {
        Sharpness sharpness;
        // The capture has to be live across initialize to collect the CRIT line that initialize
        // writes.
        StderrCapture capture;
        capture.allowErrors();
        sharpness.initialize(sharpnessSnapshot(strength));
        std::string log = capture.text();
        EXPECT_NE(std::string::npos, log.find("CRIT: ")) << log;
        EXPECT_EQ(expected, sharpen(sharpness, lines)) << strength;
    }
}

// Lines of 1 and 8 bpp keep their bytes, and they are not counted: getLineCount stays 0 after
// both.
TEST(Sharpness, OnlyThirtyTwoBitLinesAreTouched) {
    Sharpness sharpness;
    sharpness.initialize(sharpnessSnapshot(90));
    for (int bpp : {1, 8}) {
        std::vector<unsigned char> bytes = {0, 255, 0, 255};
        PrintLine line = recordOf(bytes, bpp);
        sharpness.apply(&line);
        EXPECT_EQ((std::vector<unsigned char>{0, 255, 0, 255}), bytes) << bpp;
    }
    EXPECT_EQ(0, sharpness.getLineCount());
}

// Pixel 1 gets the same 135 as the three-pixel line. Pixel 2 is the last pixel of the 3-pixel
// head, so it is treated as a border and left alone, and pixels 3 and 4 lie beyond the head.
TEST(Sharpness, LineWiderThanTheHeadIsSharpenedOverTheHeadOnly) {
    Sharpness sharpness;
    sharpness.initialize(sharpnessSnapshot(50, 3));
    std::vector<unsigned char> bytes = rgbLine({100, 120, 100, 120, 100});
    PrintLine line = recordOf(bytes);
    sharpness.apply(&line);
    EXPECT_EQ(rgbLine({100, 135, 100, 120, 100}), bytes);
}

// The empty snapshot logs one error per setting, and apply still runs. On this line the defaults
// give the same 135 as strength 50 with a 3-pixel line.
TEST(Sharpness, MissingSettingsUseDefaults) {
    Sharpness sharpness;
    StderrCapture capture;
    capture.allowErrors();
    sharpness.initialize(SnapshotBuilder().build());
    std::string log = capture.text();
    EXPECT_NE(std::string::npos, log.find("Error retrieving hidden property print line width"));
    EXPECT_NE(std::string::npos, log.find("Error retrieving print image horizontal resolution"));
    EXPECT_NE(std::string::npos, log.find("Error retrieving image color property sharpness"));
    std::vector<unsigned char> bytes = rgbLine({100, 120, 100});
    PrintLine line = recordOf(bytes);
    sharpness.apply(&line);
    EXPECT_EQ(rgbLine({100, 135, 100}), bytes);
}
