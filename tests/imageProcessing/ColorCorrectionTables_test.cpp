// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ColorCorrectionTables.h"

namespace {

using Pixels = std::vector<unsigned char>;

// Builds fresh tables from the coefficients and transforms the copied pixels in place. The pixel
// count is the byte count divided by 4, so each pixel is four bytes.
Pixels corrected(const FacData& data, Pixels pixels) {
    ColorCorrectionTables tables;
    tables.build(data);
    tables.transform(pixels.data(), int(pixels.size() / 4));
    return pixels;
}

// Turns a fixed-point sum into a byte. A negative sum gives 0 and anything above 32767 gives 255;
// otherwise the 7 fractional bits are dropped, so 23460 gives 183.
unsigned char clampedEighth(int32_t sum) {
    return sum < 0 ? 0 : sum > 32767 ? 255 : static_cast<unsigned char>(sum >> 7);
}

// The correction of one pixel written out from the stored tables, term by term.
void referencePixel(const ColorCorrectionTables& t, const unsigned char* in, unsigned char* out) {
    using T = ColorCorrectionTables;
    // Pure white with a zero fourth byte is copied through untouched.
    if (in[0] == 255 && in[1] == 255 && in[2] == 255 && in[3] == 0) {
        std::copy(in, in + 4, out);
        return;
    }
    // Inks are the complements of the first three bytes in reverse order, so ink x is written back
    // to byte 2 - x. The grey component f is the smallest of the three inks.
    const int ink[3] = {255 - in[2], 255 - in[1], 255 - in[0]};
    const int f = std::min({ink[0], ink[1], ink[2]});
    for (int x = 0; x < 3; ++x) {
        // The principal term is read as unsigned 16 bits. The curve term is added and the grey
        // term, looked up at ink minus the grey component, is subtracted. The clamped result is
        // turned back into a channel value.
        const int32_t sum = int32_t(uint16_t(t.entry(x, T::PRINCIPAL, ink[x]))) +
                            t.entry(x, T::CURVE, ink[x]) - t.entry(x, T::GRAY, ink[x] - f);
        out[2 - x] = static_cast<unsigned char>(255 - clampedEighth(sum));
    }
    // A nonzero fourth byte is kept. A zero one is replaced by the black principal and curve terms
    // at the grey component, both read unsigned.
    out[3] = in[3] != 0 ? in[3]
                        : clampedEighth(int32_t(uint16_t(t.entry(FAC_BLACK, T::PRINCIPAL, f))) +
                                        int32_t(uint16_t(t.entry(FAC_BLACK, T::CURVE, f))));
}

} // namespace

TEST(ColorCorrectionTables, EveryPixelMatchesTheTermByTermSumOnRandomCoefficients) {
    // The fixed seed makes every run use the same coefficients and pixels.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> coefficient(-300, 300);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 20; ++trial) {
        FacData data;
        for (int x = 0; x < FAC_COLORS; ++x) {
            data.principal[x] = int16_t(coefficient(random));
            data.gamma[x] = int16_t(coefficient(random));
            data.gray[x] = int16_t(coefficient(random));
        }
        for (uint16_t& c : data.curve) {
            c = uint16_t(byte(random));
        }
        ColorCorrectionTables tables;
        tables.build(data);
        Pixels pixels(4 * 4096);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Some runs of one value and some black bytes, so every path is taken.
            pixels[i] = (i / 4) % 7 == 0 && i >= 4 ? pixels[i - 4]
                        : i % 4 == 3               ? (byte(random) < 200 ? 0 : byte(random))
                                                   : static_cast<unsigned char>(byte(random));
        }
        Pixels expected(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            referencePixel(tables, &pixels[i], &expected[i]);
        }
        // The expected bytes are computed first because transform overwrites the buffer it is
        // given.
        tables.transform(pixels.data(), int(pixels.size() / 4));
        ASSERT_EQ(expected, pixels) << "trial " << trial;
    }
}

TEST(ColorCorrectionTables, IdentityCoefficientsKeepInkAndGiveNoBlack) {
    FacData identity; // principal 128, gamma 0, gray 0, black 0
    // With principal 128, the sum 128 x ink shifted right by 7 gives the ink back. A black
    // principal of 0 leaves the fourth byte at 0, even for pure black.
    EXPECT_EQ((Pixels{0, 10, 200, 0, 255, 255, 254, 0, 0, 0, 0, 0}),
              corrected(identity, {0, 10, 200, 0, 255, 255, 254, 0, 0, 0, 0, 0}));
}

TEST(ColorCorrectionTables, WhitePassesUnchangedAndABlackByteIsKept) {
    FacData data;
    data.principal[FAC_BLACK] = 128;
    data.gamma[FAC_YELLOW] = 50;
    EXPECT_EQ((Pixels{255, 255, 255, 0}), corrected(data, {255, 255, 255, 0}));
    // This pixel is not the copied white case, yet it comes out unchanged: all inks are 0, and the
    // nonzero fourth byte is kept.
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
    // Byte 2 is 254, so the yellow ink is 1. The product -10 is read as 65526, which is above
    // 32767, so the ink is full and byte 2 becomes 0.
    EXPECT_EQ((Pixels{255, 255, 0, 0}), corrected(data, {255, 255, 254, 0}));
}

TEST(ColorCorrectionTables, RunsOfOnePixelGiveOneResult) {
    FacData data;
    data.gamma[FAC_MAGENTA] = 30;
    Pixels one = corrected(data, {10, 20, 30, 0});
    // Repeated pixels must give the single-pixel result each time. The white pixel in between must
    // stay white, and the pixel after it must still be corrected.
    Pixels run = corrected(data, {10, 20, 30, 0, 10, 20, 30, 0, 255, 255, 255, 0, 10, 20, 30, 0});
    Pixels expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), {255, 255, 255, 0});
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(expected, run);
}
