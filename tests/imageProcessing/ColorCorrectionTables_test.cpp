#include <gtest/gtest.h>

#include <vector>

#include "ColorCorrectionTables.h"

namespace {

using Pixels = std::vector<unsigned char>;

Pixels corrected(const FacData& data, Pixels pixels) {
    ColorCorrectionTables tables;
    tables.build(data);
    tables.transform(pixels.data(), int(pixels.size() / 4));
    return pixels;
}

} // namespace

TEST(ColorCorrectionTables, IdentityCoefficientsKeepInkAndGiveNoBlack) {
    FacData identity; // principal 128, gamma 0, gray 0, black 0
    EXPECT_EQ((Pixels{0, 10, 200, 0, 255, 255, 254, 0, 0, 0, 0, 0}),
              corrected(identity, {0, 10, 200, 0, 255, 255, 254, 0, 0, 0, 0, 0}));
}

TEST(ColorCorrectionTables, WhitePassesUnchangedAndABlackByteIsKept) {
    FacData data;
    data.principal[FAC_BLACK] = 128;
    data.gamma[FAC_YELLOW] = 50;
    EXPECT_EQ((Pixels{255, 255, 255, 0}), corrected(data, {255, 255, 255, 0}));
    EXPECT_EQ((Pixels{255, 255, 255, 5}), corrected(data, {255, 255, 255, 5}));
    // Black from the grey component when the black byte is 0.
    EXPECT_EQ((Pixels{0, 0, 0, 255}), corrected(data, {0, 0, 0, 0}));
}

TEST(ColorCorrectionTables, KnownValueThroughCurveAndCoefficients) {
    FacData data;
    data.principal[FAC_YELLOW] = 100;
    data.gamma[FAC_YELLOW] = 20;
    data.gray[FAC_YELLOW] = -10;
    data.principal[FAC_BLACK] = 64;
    data.gamma[FAC_BLACK] = 10;
    // Ink c 200, m 100, y 200, grey component 100.
    // Yellow: 100 x 200 + curve[200] 123 x 20 - (-10 x 100) = 23460, >> 7 = 183.
    // Black: 64 x 100 + (10 x 15 x 16) >> 8 = 6409, >> 7 = 50.
    EXPECT_EQ((Pixels{55, 155, 255 - 183, 50}), corrected(data, {55, 155, 55, 0}));
}

TEST(ColorCorrectionTables, SumsAreClampedAndPrincipalIsReadUnsigned) {
    FacData data;
    data.principal[FAC_CYAN] = 200; // 200 x 255 = 51000 is past 32767: full ink
    data.gray[FAC_MAGENTA] = 200;   // 128 x 100 - 200 x 100 < 0: no ink
    EXPECT_EQ((Pixels{0, 255, 255, 0}), corrected(data, {0, 155, 255, 0}));
    // A negative principal product, read as unsigned 16 bits, is past 32767 as well.
    data.principal[FAC_YELLOW] = -10;
    EXPECT_EQ((Pixels{255, 255, 0, 0}), corrected(data, {255, 255, 254, 0}));
}

TEST(ColorCorrectionTables, RunsOfOnePixelGiveOneResult) {
    FacData data;
    data.gamma[FAC_MAGENTA] = 30;
    Pixels one = corrected(data, {10, 20, 30, 0});
    Pixels run = corrected(data, {10, 20, 30, 0, 10, 20, 30, 0, 255, 255, 255, 0, 10, 20, 30, 0});
    Pixels expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), {255, 255, 255, 0});
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(expected, run);
}
