// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FacData.h"
#include "StderrCapture.h"

TEST(FacData, ConstructorCoefficients) {
    FacData data;
    // A fresh object holds 128 in the first three principal slots and 0 in the fourth, with every
    // gamma and gray coefficient at 0.
    EXPECT_EQ((std::vector<int>{128, 128, 128, 0}),
              std::vector<int>(data.principal, data.principal + 4));
    EXPECT_EQ((std::vector<int>(4, 0)), std::vector<int>(data.gamma, data.gamma + 4));
    EXPECT_EQ((std::vector<int>(4, 0)), std::vector<int>(data.gray, data.gray + 4));
}

TEST(FacData, BuiltInCurveIsARoundedCube) {
    // Each entry is i cubed over 255 squared, rounded to nearest: 192 gives 7077888 / 65025 =
    // 108.85, so 109.
    EXPECT_EQ(0, kCurveTable[0]);
    EXPECT_EQ(32, kCurveTable[128]);
    EXPECT_EQ(109, kCurveTable[192]);
    EXPECT_EQ(255, kCurveTable[255]);
    EXPECT_EQ(123, kCurveTable[200]); // 8000000 / 65025 = 123.03
    EXPECT_EQ(15, kCurveTable[100]);  // 1000000 / 65025 = 15.38
}

TEST(FacData, CurveOfExactly256BytesIsTaken) {
    FacData data;
    std::vector<unsigned char> bytes(256);
    for (int j = 0; j < 256; ++j) {
        bytes[j] = static_cast<unsigned char>(255 - j);
    }
    StderrCapture capture;
    // A curve of exactly 256 bytes replaces the curve in order and logs nothing.
    data.setCurve(bytes);
    EXPECT_EQ("", capture.text());
    EXPECT_EQ(255, data.curve[0]);
    EXPECT_EQ(0, data.curve[255]);
}

TEST(FacData, CurveOfAnotherSizeFallsBackToTheBuiltInCurve) {
    // Any other size, empty included, logs a CRIT line naming the size and keeps the built-in
    // curve instead of the given bytes.
    for (std::size_t size : {0u, 2u, 255u, 257u}) {
        FacData data;
        StderrCapture capture;
        capture.allowErrors();
        data.setCurve(std::vector<unsigned char>(size, 7));
        std::string log = capture.text();
        EXPECT_NE(std::string::npos,
                  log.find("CRIT: Curve table size != 256, size = " + std::to_string(size)))
            << log;
        EXPECT_TRUE(std::equal(kCurveTable.begin(), kCurveTable.end(), data.curve)) << size;
    }
}

TEST(FacData, MergesReplaceInkCoefficientsAndLeaveBlack) {
    FacData data;
    data.principal[FAC_BLACK] = 40;
    data.gamma[FAC_YELLOW] = 20;
    data.gamma[FAC_BLACK] = 9;
    data.gray[FAC_BLACK] = 3;
    // Contrast sets each ink's principal relative to the gamma already held, so magenta, with
    // gamma 0, gets 138; black keeps its own values through all three merges.
    data.mergeContrast(10);
    EXPECT_EQ(118, data.principal[FAC_YELLOW]); // 128 + 10 - 20
    EXPECT_EQ(138, data.principal[FAC_MAGENTA]);
    // Gamma adds to each ink's gamma and takes the same step off its principal: yellow goes from
    // 20 to 25 and from 118 to 113.
    data.mergeGamma(5);
    EXPECT_EQ(25, data.gamma[FAC_YELLOW]);
    EXPECT_EQ(113, data.principal[FAC_YELLOW]);
    EXPECT_EQ(5, data.gamma[FAC_CYAN]);
    EXPECT_EQ(133, data.principal[FAC_CYAN]);
    // Balance stores each argument negated as that ink's gray value: -7 becomes 7 and 100 becomes
    // -100.
    data.mergeBalance(-7, 0, 100);
    EXPECT_EQ(7, data.gray[FAC_YELLOW]);
    EXPECT_EQ(0, data.gray[FAC_MAGENTA]);
    EXPECT_EQ(-100, data.gray[FAC_CYAN]);
    EXPECT_EQ(40, data.principal[FAC_BLACK]);
    EXPECT_EQ(9, data.gamma[FAC_BLACK]);
    EXPECT_EQ(3, data.gray[FAC_BLACK]);
}

TEST(FacData, ArgumentsOutOfRangeAreIgnoredEachOnItsOwn) {
    FacData data;
    data.principal[FAC_YELLOW] = 90;
    // Contrast 150 and -101 are both out of range and change nothing, as is gamma 101 below.
    data.mergeContrast(150);
    data.mergeContrast(-101);
    EXPECT_EQ(90, data.principal[FAC_YELLOW]);
    data.mergeGamma(101);
    EXPECT_EQ(0, data.gamma[FAC_YELLOW]);
    data.gray[FAC_MAGENTA] = 11;
    // Only the magenta argument 200 is out of range; the yellow and cyan ones are still stored
    // negated.
    data.mergeBalance(5, 200, -100);
    EXPECT_EQ(-5, data.gray[FAC_YELLOW]);
    EXPECT_EQ(11, data.gray[FAC_MAGENTA]);
    EXPECT_EQ(100, data.gray[FAC_CYAN]);
}
