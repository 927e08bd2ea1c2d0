// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaughtError.h"
#include "DitherMatrix.h"
#include "ErrorDiffusion.h"
#include "ImagingFixture.h"
#include "PanelSet.h"
#include "StderrCapture.h"
#include "TestPrintLine.h"

using namespace imaging;
using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// Panel indexes of the fixture's YMCKO ribbon.
enum { Y = 0, M = 1, Cy = 2, K = 3 };

// Initialises a front side (backSide false) and expects initialize to write nothing to stderr. Any
// defaulted setting or error it logs therefore fails the calling test as well.
void start(PanelSet& set, const boost::shared_ptr<Properties>& props) {
    StderrCapture capture;
    set.initialize(props, false);
    EXPECT_EQ("", capture.text());
}

// Puts red in the lowest byte, green in the next and blue in the third, and leaves the top byte
// zero. The grey test below ORs a black byte into that top byte to show that grey ignores it.
uint32_t pixel(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

// Appends `count` copies of a line.
void appendLines(PanelSet& set, TestPrintLine& line, int count) {
    for (int i = 0; i < count; ++i) {
        // Each append gets a fresh copy because appendLine may change the caller's buffer, as the
        // F-panel inversion test shows. Copying keeps every one of the `count` lines identical to
        // the source.
        TestPrintLine copy = line;
        set.appendLine(copy.get());
    }
}

} // namespace

// On a KO side with default levels, grey measures ink rather than brightness: white gives 0 and
// black gives 255.
TEST(PanelSetSeparation, GreyConversionWithDefaultLevels) {
    PanelSet set;
    start(set, snapshot("KO"));
    EXPECT_EQ(0, set.convertRGBToGray(pixel(255, 255, 255)));
    EXPECT_EQ(255, set.convertRGBToGray(pixel(0, 0, 0)));
    EXPECT_EQ(179, set.convertRGBToGray(pixel(255, 0, 0)));
    // The black byte plays no part.
    EXPECT_EQ(179, set.convertRGBToGray(pixel(255, 0, 0) | 0xAB000000u));
}

// Each case builds its own PanelSet, so no white level carries over from the case before it.
TEST(PanelSetSeparation, WhiteThresholdComesFromTheWhiteLevels) {
    struct Case {
        unsigned red, green, blue;
        int threshold;
    };
    // Levels above 255 count as 255.
    const Case cases[] = {{255, 255, 255, 0}, {250, 250, 250, 5}, {300, 1000, 255, 0}};
    for (const Case& c : cases) {
        PanelSet set;
        start(set, snapshot("KO")
                       .set(C::WhiteLevel, P::Red, c.red)
                       .set(C::WhiteLevel, P::Green, c.green)
                       .set(C::WhiteLevel, P::Blue, c.blue)
                       .build());
        // The failure message prints only red and green. Blue is 255 in two of the three cases.
        EXPECT_EQ(c.threshold, set.getWhiteThreshold()) << c.red << " " << c.green;
    }
}

// Both resin dither modes are checked: "Graphics" dithers with the ordered matrix and "Photos"
// with error diffusion. A value equal to the threshold must come out white in either mode.
TEST(PanelSetSeparation, ValueAtTheWhiteThresholdCountsAsWhite) {
    for (bool diffusion : {false, true}) {
        PanelSet set;
        start(set, snapshot("KO")
                       .set(C::WhiteLevel, P::Red, 250u)
                       .set(C::WhiteLevel, P::Green, 250u)
                       .set(C::WhiteLevel, P::Blue, 250u)
                       .set(C::ImageColor, P::ResinDither, diffusion ? "Photos" : "Graphics")
                       .build());
        // Grey of (250, 250, 250) is the threshold itself, 5.
        TestPrintLine atThreshold =
            TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(32, 5));
        // On the KO ribbon an RGB colour line is converted to grey and reaches the same resin
        // panel as the byte line.
        TestPrintLine rgbAtThreshold =
            TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 250, 250, 250);
        appendLines(set, atThreshold, 8);
        appendLines(set, rgbAtThreshold, 8);
        // On KO, panel 0 is the resin panel, so this checks that neither line put a single dot on
        // it.
        EXPECT_EQ(0, inkedPixels(*set.getPanel(0))) << diffusion;
    }
}

TEST(PanelSetSeparation, OrderedDotsLandOnTheMatrixCells) {
    DitherMatrix matrix;
    // Value 1 prints only where the threshold is 1: row 0 of a tile, column 0. The image area's
    // lines 2..17 reach row 0 at line 16; its columns 10..41 reach column 0 at 16 and 32.
    PanelSet set;
    start(set, snapshot("KO"));
    TestPrintLine one =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(kImageWidth, 1));
    appendLines(set, one, 16);
    const Panel& k = *set.getPanel(0);
    EXPECT_EQ(2, inkedPixels(k));
    EXPECT_EQ((std::vector<int>{16, 32}), columnsWith(k, 16, 255));

    // A value prints exactly on the cells whose threshold it reaches.
    for (int value : {0, 7, 128, 254, 255}) {
        PanelSet valued;
        start(valued, snapshot("KO"));
        TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK,
                                                  std::vector<unsigned char>(kImageWidth, value));
        appendLines(valued, line, 16);
        const Panel& panel = *valued.getPanel(0);
        for (int y = kImageTop; y < kImageBottom; ++y) {
            for (int x = kImageLeft; x < kImageRight; ++x) {
                EXPECT_EQ(value >= matrix.threshold(y, x) ? 255 : 0, panel.getPixel(y, x))
                    << value << " at " << y << "," << x;
            }
        }
    }
}

// Error diffusion of value 128 should ink close to half of the pixels.
TEST(PanelSetSeparation, ErrorDiffusionCoversMidGreyAboutHalf) {
    PanelSet set;
    start(set, snapshot("KO").set(C::ImageColor, P::ResinDither, "Photos").build());
    TestPrintLine grey =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(kImageWidth, 128));
    appendLines(set, grey, 16);
    const int dots = inkedPixels(*set.getPanel(0));
    // Worked numbers: 16 lines of 32 pixels are 512 pixels, so about 256 dots are expected. The
    // allowed difference is 512 / 20 = 25 in integer division, roughly 10 %.
    EXPECT_NEAR(16 * kImageWidth / 2, dots, 16 * kImageWidth / 20);
}

TEST(PanelSetSeparation, ErrorDiffusionStartsItsRowsAtTheFirstPixelOfTheRange) {
    // With the image offset -3 the first three pixels fall off the area, so the pixel that
    // lands on the area's left edge (pixel 3) takes the rows' first entry. The dots are those of
    // the diffusion run over pixels 3.. of each line, white-thresholded at 5.
    PanelSet set;
    start(set, snapshot("KO")
                   .set(C::ImageColor, P::ResinDither, "Photos")
                   .set(C::ImagePosition, P::Vertical, -3)
                   .set(C::WhiteLevel, P::Red, 250u)
                   .set(C::WhiteLevel, P::Green, 250u)
                   .set(C::WhiteLevel, P::Blue, 250u)
                   .build());
    // The expected dots come from a separate diffusion run. It uses rows sized to the image width,
    // just as the set's own run would.
    ErrorDiffusionRows rows;
    rows.allocate(kImageWidth);
    for (int y = 0; y < 4; ++y) {
        std::vector<unsigned char> values;
        for (int i = 0; i < kImageWidth; ++i) {
            // The values run over 0..159 and change with both pixel and line, so the diffusion
            // error differs from pixel to pixel.
            values.push_back(static_cast<unsigned char>((29 * i + 67 * y) % 160));
        }
        TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, values);
        set.appendLine(line.get());
        std::vector<int> expected;
        // A new ErrorDiffusionLine is made for each line, but all of them share `rows`. Error
        // therefore carries down from one line to the next, as in the set.
        ErrorDiffusionLine diffusion(rows);
        for (int i = 3; i < kImageWidth; ++i) {
            // A value at or below the white threshold of 5 counts as white (0) before it enters
            // the diffusion, matching the earlier threshold test.
            if (diffusion.next(values[i] > 5 ? values[i] : 0)) {
                // With offset -3, pixel i lands at panel column kImageLeft + i - 3.
                expected.push_back(kImageLeft + i - 3);
            }
        }
        // Only line y is compared after each append, so a mismatch points at the first line where
        // the two runs part.
        EXPECT_EQ(expected, columnsWith(*set.getPanel(0), kImageTop + y, 255)) << y;
    }
}

// Two sets are fed the same ramp. They differ only in one set bit of the mask line.
TEST(PanelSetSeparation, MaskedPixelStillPassesItsErrorOn) {
    // Two sides imaged alike, one with a print-area mask pixel: only that pixel differs.
    auto image = [](bool masked) {
        // The lambda returns the set through a unique_ptr, so each call hands back its own heap
        // object and the set itself is never copied.
        auto set = std::make_unique<PanelSet>();
        start(*set, snapshot("KO").set(C::ImageColor, P::ResinDither, "Photos").build());
        TestPrintLine mask =
            TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth,
                                {0, static_cast<unsigned char>(masked ? 0x10 : 0), 0, 0});
        // The mask line comes first. Each image type keeps its own line counter, so this mask row
        // applies to the first resin line, at kImageTop.
        set->appendLine(mask.get());
        std::vector<unsigned char> values;
        for (int i = 0; i < kImageWidth; ++i) {
            // The values ramp from 100 to 193 across the 32 pixels, so the diffusion error keeps
            // changing along the line.
            values.push_back(static_cast<unsigned char>(100 + 3 * i));
        }
        TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, values);
        appendLines(*set, line, 4);
        return set;
    };
    auto plain = image(false);
    auto masked = image(true);
    const int maskedColumn = kImageLeft + 11; // bit 4 of the second byte
    // Precondition: unmasked, this column is inked. Without that, a 0 at the mask would prove
    // nothing.
    ASSERT_EQ(255, plain->getPanel(0)->getPixel(kImageTop, maskedColumn));
    for (int y = kImageTop; y < kImageTop + 4; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool atMask = y == kImageTop && x == maskedColumn;
            // Outside the masked pixel both panels must match dot for dot. This shows that the
            // masked pixel's error still went on to its neighbours, on this line and the lines
            // below.
            EXPECT_EQ(atMask ? 0 : plain->getPanel(0)->getPixel(y, x),
                      masked->getPanel(0)->getPixel(y, x))
                << y << "," << x;
        }
    }
}

TEST(PanelSetSeparation, BlackExtractionWithAndWithoutColourUnderneath) {
    struct Case {
        bool ymcUnderK;
        int cyan, magenta, yellow;
    };
    // With colour under black, the black pixel (1, 2, 2) also gets its inverse in colour: 255 - 1
    // = 254 for cyan and 255 - 2 = 253 for magenta and yellow.
    const Case cases[] = {{false, 0, 0, 0}, {true, 254, 253, 253}};
    for (const Case& c : cases) {
        PanelSet set;
        start(set, snapshot("YMCKO").set(C::DeviceOptions, P::YMCunderKFront, c.ymcUnderK).build());
        TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 255, 255, 255);
        // (1, 2, 2) is near enough to black to be moved to the resin panel.
        line.setPixel(3, 1, 2, 2, 0);
        // A red of 3 is past the black threshold, so this pixel stays in colour only.
        line.setPixel(4, 3, 2, 2, 0); // red above its threshold: colour only
        set.appendLine(line.get());
        const int column = kImageLeft + 3;
        EXPECT_EQ(255, set.getPanel(K)->getPixel(kImageTop, column));
        EXPECT_EQ(c.cyan, set.getPanel(Cy)->getPixel(kImageTop, column));
        EXPECT_EQ(c.magenta, set.getPanel(M)->getPixel(kImageTop, column));
        EXPECT_EQ(c.yellow, set.getPanel(Y)->getPixel(kImageTop, column));
        // The next pixel puts no resin on the K panel and shows as 255 - 3 = 252 in cyan.
        EXPECT_EQ(0, set.getPanel(K)->getPixel(kImageTop, column + 1));
        EXPECT_EQ(252, set.getPanel(Cy)->getPixel(kImageTop, column + 1));
    }
}

TEST(PanelSetSeparation, KPanelMaskStopsBlackExtraction) {
    PanelSet set;
    start(set, snapshot("YMCKO").set(C::DeviceOptions, P::YMCunderKFront, false).build());
    // 0x80 sets bit 7, so only pixel 0 lies under the K-panel mask.
    TestPrintLine kMask = TestPrintLine::bits(IMAGE_TYPE_K_PANEL_MASK, kImageWidth, {0x80});
    set.appendLine(kMask.get());
    // The colour line is two pixels wide and both are pure black.
    TestPrintLine black = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 2, 0, 0, 0);
    set.appendLine(black.get());
    // Pixel 0 is under the mask: printed in colour. Pixel 1 becomes resin black.
    EXPECT_EQ(0, set.getPanel(K)->getPixel(kImageTop, kImageLeft));
    EXPECT_EQ(255, set.getPanel(Cy)->getPixel(kImageTop, kImageLeft));
    EXPECT_EQ(255, set.getPanel(K)->getPixel(kImageTop, kImageLeft + 1));
    EXPECT_EQ(0, set.getPanel(Cy)->getPixel(kImageTop, kImageLeft + 1));
}

TEST(PanelSetSeparation, ColourWithBlackByteSetsResinUpTo63) {
    struct Case {
        int imageType;
        uint8_t black;
        int resin;
    };
    // The limit is 63 inclusive: a black byte of 63 or less sets full resin and 64 sets none. A
    // plain colour line never uses the black byte for resin, even when it is 0.
    const Case cases[] = {{IMAGE_TYPE_COLOR_RESIN_BLACK, 63, 255},
                          {IMAGE_TYPE_COLOR_RESIN_BLACK, 64, 0},
                          {IMAGE_TYPE_COLOR_RESIN_BLACK, 0, 255},
                          {IMAGE_TYPE_COLOR, 0, 0}};
    for (const Case& c : cases) {
        PanelSet set;
        start(set, snapshot("YMCKO"));
        // The RGB is white in every case, so any resin dot can only come from the black byte.
        TestPrintLine line = TestPrintLine::rgb(c.imageType, 1, 255, 255, 255, c.black);
        set.appendLine(line.get());
        EXPECT_EQ(c.resin, set.getPanel(K)->getPixel(kImageTop, kImageLeft))
            << c.imageType << " " << int(c.black);
    }
}

// A zero black byte means full resin black to a colour line with resin black, so the two colour
// types differ only on a side of three dye-sub panels and a resin panel, and only there.
TEST(PanelSetSeparation, ColourTypesDifferOnlyInTheResinOfThreeDyeSubAndResin) {
    for (const char* ribbon : {"YMCKO", "YMCK4", "YMC", "KO", "Mono"}) {
        // One set per image type, both fed the same pixels.
        PanelSet sets[2];
        const int types[2] = {IMAGE_TYPE_COLOR, IMAGE_TYPE_COLOR_RESIN_BLACK};
        for (int s = 0; s < 2; ++s) {
            start(sets[s], snapshot(ribbon));
            TestPrintLine line = TestPrintLine::rgb(types[s], kImageWidth, 10, 0, 0);
            for (int i = 0; i < kImageWidth; ++i) {
                // Every pixel gets black byte 0. On the resin-black type that means full resin.
                // The largest value in the ramp is i * 8 = 248, which fits in a byte.
                line.setPixel(i, uint8_t(i * 8), uint8_t(255 - i * 8), uint8_t(i), 0);
            }
            appendLines(sets[s], line, 3);
        }
        // Only a three-dye-sub-plus-resin ribbon gets a resin index. The others get -1, which
        // matches no panel, so on those ribbons every panel must be identical.
        const int resin = sets[0].isDyeSub3Resin1Panel() ? sets[0].getResinPanelIndex(true) : -1;
        for (int p = 0; p < sets[0].getPanelCount(); ++p) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const bool imaged =
                        y >= kImageTop && y < kImageTop + 3 && x >= kImageLeft && x < kImageRight;
                    const int expected =
                        p == resin && imaged ? 255 : sets[0].getPanel(p)->getPixel(y, x);
                    ASSERT_EQ(expected, sets[1].getPanel(p)->getPixel(y, x))
                        << ribbon << " panel " << p << " at " << y << "," << x;
                }
            }
        }
    }
}

TEST(PanelSetSeparation, FourDyeSubPanelsTakeTheBlackByte) {
    PanelSet set;
    start(set, snapshot("YMCK4"));
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 1, 10, 20, 30, 40);
    set.appendLine(line.get());
    // With four dye-sub panels, panels 2, 1 and 0 take the inverse of red, green and blue: 255 -
    // 10 = 245, 255 - 20 = 235 and 255 - 30 = 225.
    EXPECT_EQ(245, set.getPanel(2)->getPixel(kImageTop, kImageLeft));
    EXPECT_EQ(235, set.getPanel(1)->getPixel(kImageTop, kImageLeft));
    EXPECT_EQ(225, set.getPanel(0)->getPixel(kImageTop, kImageLeft));
    // The fourth panel takes the black byte as it stands, 40.
    EXPECT_EQ(40, set.getPanel(3)->getPixel(kImageTop, kImageLeft));
}

TEST(PanelSetSeparation, ThreeDyeSubPanelsTakeTheInverseOfRedGreenAndBlue) {
    PanelSet set;
    start(set, snapshot("YMC"));
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 2, 10, 20, 30, 40);
    // The second pixel checks both ends of the range and a midpoint: 255, 0 and 128 invert to 0,
    // 255 and 127.
    line.setPixel(1, 255, 0, 128, 0);
    set.appendLine(line.get());
    EXPECT_EQ((std::vector<int>{245, 0}),
              (std::vector<int>{set.getPanel(Cy)->getPixel(kImageTop, kImageLeft),
                                set.getPanel(Cy)->getPixel(kImageTop, kImageLeft + 1)}));
    EXPECT_EQ((std::vector<int>{235, 255}),
              (std::vector<int>{set.getPanel(M)->getPixel(kImageTop, kImageLeft),
                                set.getPanel(M)->getPixel(kImageTop, kImageLeft + 1)}));
    EXPECT_EQ((std::vector<int>{225, 127}),
              (std::vector<int>{set.getPanel(Y)->getPixel(kImageTop, kImageLeft),
                                set.getPanel(Y)->getPixel(kImageTop, kImageLeft + 1)}));
}

TEST(PanelSetSeparation, OneDyeSubPanelTakesTheGreyWithoutThreshold) {
    PanelSet set;
    // A red white level of 200 would raise the white threshold on a resin path. The one dye-sub
    // panel must ignore it.
    start(set, snapshot("Mono").set(C::WhiteLevel, P::Red, 200u).build());
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 2, 255, 0, 0);
    line.setPixel(1, 255, 255, 255);
    set.appendLine(line.get());
    // The grey of pure red is 179, the same value the KO grey test expects, so no threshold was
    // applied.
    EXPECT_EQ(179, set.getPanel(0)->getPixel(kImageTop, kImageLeft));
    // White gives grey 0, so the second pixel stays empty.
    EXPECT_EQ(0, set.getPanel(0)->getPixel(kImageTop, kImageLeft + 1));
}

TEST(PanelSetSeparation, PrintAreaMaskFromOneBitLineLeftmostPixelInBit7) {
    PanelSet set;
    start(set, snapshot("YMCKO"));
    // Pixels 0 and 9 of the mask line: mask columns 0 and 9, panel columns 10 and 19.
    TestPrintLine mask = TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {0x80, 0x40});
    set.appendLine(mask.get());
    TestPrintLine colour = TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 0, 0, 128);
    set.appendLine(colour.get());
    // Pixel 0 and pixel 9 are masked. The rest of the line is expected, split around column
    // kImageLeft + 9.
    std::vector<int> expected = range(kImageLeft + 1, kImageLeft + 9);
    for (int x : range(kImageLeft + 10, kImageRight)) {
        expected.push_back(x);
    }
    // Red 0 inverts to full cyan (255), and blue 128 inverts to yellow 127.
    EXPECT_EQ(expected, columnsWith(*set.getPanel(Cy), kImageTop, 255));
    EXPECT_EQ(expected, columnsWith(*set.getPanel(Y), kImageTop, 127));
}

TEST(PanelSetSeparation, OverlayOnlyIgnoresThePrintAreaMask) {
    PanelSet set;
    // With exclusion area "OverlayOnly", the print-area mask must not hold back resin.
    start(set, snapshot("KO").set(C::DeviceOptions, P::ExclusionAreaFront, "OverlayOnly").build());
    // 0xFF masks pixels 0..7, which covers both resin pixels written next.
    TestPrintLine mask = TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {0xFF});
    set.appendLine(mask.get());
    TestPrintLine black = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, {255, 255});
    set.appendLine(black.get());
    // Both pixels print even though the mask covers them.
    EXPECT_EQ((std::vector<int>{kImageLeft, kImageLeft + 1}),
              columnsWith(*set.getPanel(0), kImageTop, 255));
}

TEST(PanelSetSeparation, MaskLinesOfEveryDepth) {
    struct Case {
        TestPrintLine line;
        std::vector<int> maskedColumns; // panel columns left unprinted
    };
    // 8-bit mask: any nonzero byte masks its pixel, here pixels 1 and 3. 32-bit mask: four bytes
    // per pixel, and pixels 1 and 2 have a nonzero byte. 1-bit mask: 0x20 is bit 5, pixel 2.
    Case cases[] = {
        {TestPrintLine::bytes(IMAGE_TYPE_PRINT_AREA_MASK, {0, 1, 0, 255}),
         {kImageLeft + 1, kImageLeft + 3}},
        {TestPrintLine(IMAGE_TYPE_PRINT_AREA_MASK, 3, 32, {0, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0}),
         {kImageLeft + 1, kImageLeft + 2}},
        {TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, 3, {0x20}), {kImageLeft + 2}},
    };
    for (Case& c : cases) {
        PanelSet set;
        start(set, snapshot("KO"));
        set.appendLine(c.line.get());
        TestPrintLine black =
            TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(4, 255));
        set.appendLine(black.get());
        std::vector<int> printed;
        // Every column of the four resin pixels that its case does not list as masked must be
        // printed.
        for (int x : range(kImageLeft, kImageLeft + 4)) {
            if (std::find(c.maskedColumns.begin(), c.maskedColumns.end(), x) ==
                c.maskedColumns.end()) {
                printed.push_back(x);
            }
        }
        // The failure message names the mask depth through iBpp.
        EXPECT_EQ(printed, columnsWith(*set.getPanel(0), kImageTop, 255)) << c.line.get()->iBpp;
    }
}

TEST(PanelSetSeparation, ImageOffsetShiftsPixelsAndReadsOutsideTheMaskAsUnset) {
    PanelSet set;
    // A positive Vertical image position moves pixels to the right along the head line.
    start(set, snapshot("KO").set(C::ImagePosition, P::Vertical, 3).build());
    TestPrintLine mask = TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {0x80});
    set.appendLine(mask.get());
    TestPrintLine black =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(kImageWidth, 255));
    set.appendLine(black.get());
    // Pixel i lands at column i + 13; pixel 0 is masked, the last three fall off the area.
    EXPECT_EQ(range(kImageLeft + 4, kImageRight), columnsWith(*set.getPanel(0), kImageTop, 255));

    PanelSet left;
    start(left, snapshot("KO").set(C::ImagePosition, P::Vertical, -3).build());
    // The same mask and resin lines are fed to a second set with the opposite offset.
    left.appendLine(mask.get());
    left.appendLine(black.get());
    // Pixels 0..2 fall off to the left; mask columns -3..-1 are never asked for.
    EXPECT_EQ(range(kImageLeft, kImageRight - 3), columnsWith(*left.getPanel(0), kImageTop, 255));
}

TEST(PanelSetSeparation, PixelsPastTheMasksRightEdgeAreUnmaskedWhateverTheNextMaskRowHolds) {
    // 200 pixels centred on the area start at column -74; an offset of -20 puts pixel 104 on the
    // area's left edge. Pixels 122..135 (panel columns 28..41) have mask columns 38..51, past the
    // 38 columns of the mask: unset, although the next mask row is set all over.
    PanelSet set;
    start(set, snapshot("KO").set(C::ImagePosition, P::Vertical, -20).build());
    TestPrintLine clear =
        TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {0x00, 0x00, 0x00, 0x00});
    TestPrintLine full =
        TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {0xFF, 0xFF, 0xFF, 0xFF});
    // The clear row is the mask row for this resin line. The full row after it must not bleed into
    // pixels that lie past the mask's width.
    set.appendLine(clear.get());
    set.appendLine(full.get());
    TestPrintLine black =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(200, 255));
    set.appendLine(black.get());
    EXPECT_EQ(range(kImageLeft, kImageRight), columnsWith(*set.getPanel(0), kImageTop, 255));
}

TEST(PanelSetSeparation, OffsetBeyondTheHeadLineStillPlacesAVeryWideLine) {
    // 200 pixels centred on the 32-pixel area start at column 10 - 84 = -74; an offset of 60
    // (more than the 48-dot head line) moves them to -14, so pixel 24 lands on the area's left
    // edge.
    PanelSet set;
    start(set, snapshot("KO").set(C::ImagePosition, P::Vertical, 60).build());
    // Only pixel 24 is inked, so the single dot shows exactly where the line was placed.
    std::vector<unsigned char> values(200, 0);
    values[24] = 255;
    TestPrintLine black = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, values);
    set.appendLine(black.get());
    EXPECT_EQ((std::vector<int>{kImageLeft}), columnsWith(*set.getPanel(0), kImageTop, 255));

    // Offsets whose scaled value leaves the int range move everything off the area.
    for (int vertical : {INT_MAX, INT_MIN}) {
        PanelSet far;
        start(far, snapshot("KO")
                       .set(C::Hidden, P::ResolutionX, 1200u)
                       .set(C::ImagePosition, P::Vertical, vertical)
                       .build());
        TestPrintLine wide = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, values);
        far.appendLine(wide.get());
        EXPECT_TRUE(far.getPanel(0)->isBlank()) << vertical;
    }
}

TEST(PanelSetSeparation, MonoLinesOnTheInhibitPanel) {
    struct Case {
        TestPrintLine line;
        std::vector<int> on;
    };
    // 32-bit case: pixel 0 stays off and pixel 1 prints. 8-bit case: the nonzero byte, pixel 1,
    // prints. 1-bit case: bit 0 of the first byte is pixel 7 and 0x40 of the second byte is pixel
    // 9.
    Case cases[] = {
        {TestPrintLine(IMAGE_TYPE_I_PANEL, 2, 32, {255, 255, 255, 0, 0, 0, 0, 1}),
         {kImageLeft + 1}},
        {TestPrintLine::bytes(IMAGE_TYPE_I_PANEL, {0, 3, 0}), {kImageLeft + 1}},
        {TestPrintLine::bits(IMAGE_TYPE_I_PANEL, 10, {0x01, 0x40}),
         {kImageLeft + 7, kImageLeft + 9}},
    };
    for (Case& c : cases) {
        PanelSet set;
        start(set, snapshot("KI"));
        set.appendLine(c.line.get());
        // On the KI ribbon the inhibit panel is panel 1.
        const Panel& inhibit = *set.getPanel(1);
        EXPECT_EQ(c.on, columnsWith(inhibit, kImageTop, 255)) << c.line.get()->iBpp;
    }
}

TEST(PanelSetSeparation, ResinScramblePassesFillTheirOwnPanels) {
    PanelSet set;
    // With resin scramble on, KO gets two extra panels, at indexes 2 and 3.
    start(set, snapshot("KO").set(C::DeviceOptions, P::ResinScramble, true).build());
    TestPrintLine first = TestPrintLine::bytes(IMAGE_TYPE_RESIN_SCRAMBLE_1, {255, 0});
    TestPrintLine second = TestPrintLine::bytes(IMAGE_TYPE_RESIN_SCRAMBLE_2, {0, 255});
    set.appendLine(first.get());
    // Each image type keeps its own line counter. Two scramble-1 lines fill kImageTop and
    // kImageTop+1.
    set.appendLine(first.get());
    // The first scramble-2 line still lands at kImageTop, because its counter is separate from the
    // scramble-1 counter. appendLine returns the line after the one written.
    EXPECT_EQ(kImageTop + 1, set.appendLine(second.get()));
    EXPECT_EQ(kImageTop + 2, set.appendLine(second.get()));
    // Scramble 1 fills panel 2 and scramble 2 fills panel 3. The resin panel 0 stays blank.
    EXPECT_EQ((std::vector<int>{kImageLeft}), columnsWith(*set.getPanel(2), kImageTop + 1, 255));
    EXPECT_EQ((std::vector<int>{kImageLeft + 1}), columnsWith(*set.getPanel(3), kImageTop, 255));
    EXPECT_TRUE(set.getPanel(0)->isBlank());
}

TEST(PanelSetSeparation, UnsupportedDepthsAreNamed) {
    struct Case {
        const char* ribbon;
        TestPrintLine line;
        const char* message;
    };
    // The message names the depth received and the depths accepted by the routine the ribbon and
    // image type select. The colour routines accept only 32 bpp, grey on one dye-sub panel accepts
    // 8 and 32, and resin and mask lines accept 1, 8 and 32.
    Case cases[] = {
        {"YMC", TestPrintLine::bytes(IMAGE_TYPE_COLOR, {0, 0}),
         "pLine->iBpp=8 but we support only 32 bpp for this function"},
        {"YMCKO", TestPrintLine::bytes(IMAGE_TYPE_COLOR, {0, 0}),
         "pLine->iBpp=8 but we support only 32 bpp for this function"},
        {"YMCK4", TestPrintLine::bits(IMAGE_TYPE_COLOR, 8, {0}),
         "pLine->iBpp=1 but we support only 32 bpp for this function"},
        {"Mono", TestPrintLine::bits(IMAGE_TYPE_COLOR, 8, {0}),
         "pLine->iBpp=1 but we support only 8 and 32 bpp for this function"},
        {"KO", TestPrintLine(IMAGE_TYPE_RESIN_BLACK, 2, 24, {0, 0, 0, 0, 0, 0}),
         "pLine->iBpp=24 but we support only 1, 8 and 32 bpp for this function"},
        {"KO", TestPrintLine(IMAGE_TYPE_PRINT_AREA_MASK, 2, 16, {0, 0, 0, 0}),
         "pLine->iBpp=16 but we support only 1, 8 and 32 bpp for this function"},
    };
    for (Case& c : cases) {
        PanelSet set;
        start(set, snapshot(c.ribbon));
        CaughtError error = catchRdfError([&] { set.appendLine(c.line.get()); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code) << c.message;
        // The message must be logged at CRIT level, not only returned as an error code.
        EXPECT_NE(std::string::npos, error.log.find(std::string("CRIT: ") + c.message))
            << error.log;
    }
    PanelSet set;
    start(set, snapshot("KO"));
    TestPrintLine bits = TestPrintLine::bits(IMAGE_TYPE_RESIN_BLACK, 8, {0xFF});
    // ripResin1Color is called directly with a 1-bit line, which is a depth appendLine would pass
    // to it for resin black. It accepts only 8 and 32 bpp.
    CaughtError error = catchRdfError([&] { set.ripResin1Color(0, bits.get()); });
    EXPECT_NE(std::string::npos,
              error.log.find("pLine->iBpp=1 but we support only 8 and 32 bpp for this function"));
}

TEST(PanelSetSeparation, RoutineThatProcessesNoPixelAcceptsAnyDepth) {
    PanelSet set;
    start(set, snapshot("Mono"));
    // A line without pixels.
    TestPrintLine line = TestPrintLine::bits(IMAGE_TYPE_COLOR, 0, {});
    // The line is still counted, so the current line moves on by one.
    EXPECT_EQ(kImageTop + 1, set.appendLine(line.get()));
}

TEST(PanelSetSeparation, RoutinesThatSkipMaskedPixelsTestTheDepthAtTheFirstUnmaskedOne) {
    // Grey onto one dye-sub panel and on/off copies skip masked pixels before they look at the
    // depth: a line masked all over is accepted; one unmasked pixel makes it fail.
    struct Case {
        const char* ribbon;
        int imageType;
        const char* message;
    };
    const Case cases[] = {
        {"Mono", IMAGE_TYPE_COLOR, "pLine->iBpp=16 but we support only 8 and 32 bpp"},
        {"KI", IMAGE_TYPE_I_PANEL, "pLine->iBpp=16 but we support only 1, 8 and 32 bpp"},
    };
    for (const Case& c : cases) {
        // 0xFF leaves all 32 pixels masked. 0xFE leaves only pixel 31, the last one, unmasked.
        for (unsigned char lastMaskByte : {0xFF, 0xFE}) {
            PanelSet set;
            start(set, snapshot(c.ribbon));
            TestPrintLine mask = TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth,
                                                     {0xFF, 0xFF, 0xFF, lastMaskByte});
            set.appendLine(mask.get());
            // 16 bpp, so two bytes per pixel. This depth is accepted by neither routine.
            TestPrintLine line(c.imageType, kImageWidth, 16,
                               std::vector<unsigned char>(2 * kImageWidth, 0xFF));
            CaughtError error = catchRdfError([&] { set.appendLine(line.get()); });
            if (lastMaskByte == 0xFF) {
                // A fully masked line must pass with no error code and nothing logged.
                EXPECT_EQ(0u, error.code) << c.ribbon << "\n" << error.log;
                EXPECT_EQ("", error.log);
            } else {
                EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code) << c.ribbon;
                EXPECT_NE(std::string::npos, error.log.find(c.message)) << error.log;
            }
        }
    }
}

TEST(PanelSetSeparation, BackSideReadsItsOwnColourUnderBlackSetting) {
    for (bool backSide : {false, true}) {
        // The front asks for colour under black and the back does not. Each side must read only
        // its own setting.
        auto props = snapshot("YMCKO")
                         .set(C::DeviceOptions, P::YMCunderKFront, true)
                         .set(C::DeviceOptions, P::YMCunderKBack, false)
                         .build();
        PanelSet set;
        // The capture is checked right after initialize, so the line appended later is not held to
        // the empty-log rule.
        StderrCapture capture;
        set.initialize(props, backSide);
        EXPECT_EQ("", capture.text());
        TestPrintLine black = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 1, 0, 0, 0);
        set.appendLine(black.get());
        EXPECT_EQ(255, set.getPanel(K)->getPixel(kImageTop, kImageLeft));
        // Black always goes to resin. Cyan under it appears only on the front.
        EXPECT_EQ(backSide ? 0 : 255, set.getPanel(Cy)->getPixel(kImageTop, kImageLeft));
        // Every panel records which side it was made for.
        EXPECT_EQ(backSide, set.getPanel(Cy)->isBackSide());
    }
}

// A line wider than the head, moved by an image offset, has pixels without a K-mask column; the
// same pixels on a line that fits give the same panels (checked and unchecked pixel loops agree).
TEST(PanelSetSeparation, WideShiftedColourLineSeparatesLikeTheSamePixelsOnAFittingLine) {
    // A fixed seed makes every run draw the same pixels.
    std::mt19937 random(77);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int imageType : {IMAGE_TYPE_COLOR, IMAGE_TYPE_COLOR_RESIN_BLACK}) {
        for (bool ymcUnderK : {false, true}) {
            // As placed above: pixel 24 of a 200-pixel line lands on the area's left edge.
            TestPrintLine wide = TestPrintLine::rgb(imageType, 200, 255, 255, 255);
            TestPrintLine fitting = TestPrintLine::rgb(imageType, kImageWidth, 255, 255, 255);
            for (int i = 0; i < 200; ++i) {
                // About 80 draws in 256 give a near-black pixel (0, 1, 0), so black extraction is
                // exercised often.
                const bool black = byte(random) < 80;
                const uint8_t r = black ? 0 : uint8_t(byte(random));
                const uint8_t g = black ? 1 : uint8_t(byte(random));
                const uint8_t b = black ? 0 : uint8_t(byte(random));
                // Black bytes of 0..127 fall on both sides of the resin limit of 63.
                const uint8_t k = uint8_t(byte(random) & 0x7F);
                wide.setPixel(i, r, g, b, k);
                // Pixels 24..55 of the wide line are exactly the pixels of the fitting line, in
                // the same order.
                if (i >= 24 && i < 24 + kImageWidth) {
                    fitting.setPixel(i - 24, r, g, b, k);
                }
            }
            PanelSet shifted;
            start(shifted, snapshot("YMCKO")
                               .set(C::ImagePosition, P::Vertical, 60)
                               .set(C::DeviceOptions, P::YMCunderKFront, ymcUnderK)
                               .build());
            shifted.appendLine(wide.get());
            PanelSet plain;
            start(plain,
                  snapshot("YMCKO").set(C::DeviceOptions, P::YMCunderKFront, ymcUnderK).build());
            plain.appendLine(fitting.get());
            for (int p : {Y, M, Cy, K}) {
                const Panel& a = *shifted.getPanel(p);
                const Panel& b = *plain.getPanel(p);
                // The whole panel row at kImageTop is compared, including columns outside the
                // image area.
                const std::vector<unsigned char> lineA(
                    a.getLinePixels(kImageTop), a.getLinePixels(kImageTop) + a.getLineWidth());
                const std::vector<unsigned char> lineB(
                    b.getLinePixels(kImageTop), b.getLinePixels(kImageTop) + b.getLineWidth());
                EXPECT_EQ(lineB, lineA) << "panel " << p << ", type " << imageType;
                EXPECT_EQ(b.isBlank(), a.isBlank()) << "panel " << p;
            }
            // Guard: the random pixels must really have produced cyan and resin. Otherwise two
            // blank panels would pass the comparison.
            EXPECT_FALSE(plain.getPanel(Cy)->isBlank());
            EXPECT_FALSE(plain.getPanel(K)->isBlank());
        }
    }
}
