// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "HeatHistoryParameters.h"
#include "RdfException.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"
#include "WrinkleCompensation.h"

namespace {

boost::shared_ptr<Properties> wrinkleSnapshot(bool averageLineBurn, unsigned pixelCount,
                                              unsigned leftOffset, unsigned level) {
    SnapshotBuilder builder;
    addWrinkleCompensationParameters(builder, true, averageLineBurn, pixelCount, leftOffset, level);
    return builder.build();
}

// Pixels before `first` are 0 and form the margin; pixels from `first` on carry cardValue.
std::vector<uint8_t> line(int width, int first, uint8_t cardValue) {
    std::vector<uint8_t> pixels(width, 0);
    for (int x = first; x < width; ++x) {
        pixels[x] = cardValue;
    }
    return pixels;
}

} // namespace

// Level 100 over a 4-pixel band of 255 gives (4 x 255 x 100 + 200) / 400 = 255. Offset 1 leaves
// pixel 0 at 0, and the card pixels from 6 on stay unchanged.
TEST(WrinkleCompensation, UnweightedFullBurnFillsTheMarginWithFullHeat) {
    WrinkleCompensation wrinkle(wrinkleSnapshot(false, 4, 1, 100));
    std::vector<uint8_t> pixels = line(20, 6, 255);
    wrinkle.applyToBitmap(pixels.data(), 20, 0, 0, 6);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 255, 255, 255}),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + 6));
    EXPECT_EQ(std::vector<uint8_t>(14, 255),
              std::vector<uint8_t>(pixels.begin() + 6, pixels.end()));
}

// Average line burn with a band as wide as the card part: unweighted sums, and the second margin
// column gets the right value, which is then 0.
TEST(WrinkleCompensation, AverageLineBurnWithoutRoomForTheBandsIsUnweighted) {
    WrinkleCompensation wrinkle(wrinkleSnapshot(true, 14, 2, 50));
    std::vector<uint8_t> pixels = line(20, 6, 200);
    wrinkle.applyToBitmap(pixels.data(), 20, 0, 0, 6);
    // left = (14 * 200 * 50 + 700) / 1400 = 100
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 100, 0, 100, 100, 200}),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + 7));
}

// Mirror-image bands give equal weighted sums: the left value moves up by one.
TEST(WrinkleCompensation, WeightedEqualSumsDifferByOne) {
    // The band is written at both ends in mirror order. The left weights 1, .75, .5, .25 fall on
    // 200, 100, 60, 20, and the right weights .25, .5, .75, 1 fall on 20, 60, 100, 200.
    WrinkleCompensation wrinkle(wrinkleSnapshot(true, 4, 0, 100));
    const int width = 20, first = 4;
    std::vector<uint8_t> pixels(width, 0);
    const uint8_t band[4] = {200, 100, 60, 20};
    for (int j = 0; j < 4; ++j) {
        pixels[first + j] = band[j];
        pixels[width - 1 - j] = band[j];
    }
    WrinkleCompensation::MarginHeat heat = wrinkle.marginHeat(pixels.data(), width, first);
    // sum of trunc(p * w) = 200 + 75 + 30 + 5 = 310; (310 * 100 + 200) / 400 = 78
    EXPECT_EQ(78u, heat.right);
    // Both sums round to 78. Because the two values are equal and non-zero, left is raised to 79,
    // the rule the term-by-term check also applies.
    EXPECT_EQ(79u, heat.left);
    wrinkle.applyToBitmap(pixels.data(), width, 0, 0, first);
    // With offset 0, every margin column takes the left value except the second, which takes the
    // right one.
    EXPECT_EQ((std::vector<uint8_t>{79, 78, 79, 79}),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
}

TEST(WrinkleCompensation, FullHeatOnBothEndsStepsLeftDown) {
    WrinkleCompensation wrinkle(wrinkleSnapshot(true, 2, 0, 100));
    std::vector<uint8_t> pixels = line(12, 3, 255);
    WrinkleCompensation::MarginHeat heat = wrinkle.marginHeat(pixels.data(), 12, 3);
    // Left: 255 + trunc(255 * 0.5); right: trunc(255 * 0.5) + 255; both 382 of 200 * 255.
    EXPECT_EQ(191u, heat.right);
    // (382 x 100 + 100) / 200 truncates to 191 for both ends. Since the two are equal, left
    // becomes 192.
    EXPECT_EQ(192u, heat.left);
}

// With a band width of 0, the weighted denominator 100 x n would be 0. Here left must come out as
// 255 and right as 0.
TEST(WrinkleCompensation, ZeroBandWidthCountsAsUnweighted) {
    WrinkleCompensation wrinkle(wrinkleSnapshot(true, 0, 0, 100));
    std::vector<uint8_t> pixels = line(10, 2, 255);
    WrinkleCompensation::MarginHeat heat = wrinkle.marginHeat(pixels.data(), 10, 2);
    EXPECT_EQ(255u, heat.left);
    EXPECT_EQ(0u, heat.right);
}

// Each case leaves no margin column: offset equal to first, offset beyond first, first 0, and a
// negative first. The bitmap must be unchanged in all four.
TEST(WrinkleCompensation, NothingChangesWithoutAMargin) {
    struct Case {
        unsigned leftOffset;
        int first;
    };
    const Case cases[] = {{6, 6}, {7, 6}, {0, 0}, {0, -5}};
    for (const Case& c : cases) {
        WrinkleCompensation wrinkle(wrinkleSnapshot(false, 4, c.leftOffset, 100));
        // A negative first is clamped to 0 only to build the line; applyToBitmap still receives
        // the negative value.
        std::vector<uint8_t> pixels = line(20, c.first < 0 ? 0 : c.first, 255);
        std::vector<uint8_t> before = pixels;
        wrinkle.applyToBitmap(pixels.data(), 20, 0, 0, c.first);
        EXPECT_EQ(before, pixels) << c.leftOffset << " " << c.first;
    }
}

TEST(WrinkleCompensation, EachMissingParameterFailsSetUp) {
    using namespace EnumProperty;
    for (Property missing : {WrinkleCompAverageLineBurn, WrinkleCompAverageLineBurnPixelCount,
                             WrinkleCompLeftOffset, WrinkleCompLevel}) {
        SnapshotBuilder builder;
        // The last argument names the one property the builder leaves out.
        addWrinkleCompensationParameters(builder, true, true, 4, 1, 50, missing);
        StderrCapture capture;
        capture.allowErrors();
        try {
            WrinkleCompensation wrinkle(builder.build());
            // This line is reached only if construction succeeds without the property.
            ADD_FAILURE() << "no failure without " << missing;
        } catch (const RdfException& e) {
            EXPECT_EQ(ERROR_PROP_NOT_FOUND.code, e.getErrorCode());
        }
        std::string log = capture.text();
        EXPECT_NE(std::string::npos,
                  log.find("CRIT: Failed to retrieve wrinkle compensation properties!"));
    }
}

// Weighted margins of random lines against the sums written out term by term, for band widths
// around the vector width.
TEST(WrinkleCompensation, WeightedSumsTermByTerm) {
    std::mt19937 random(8);
    const int width = 120, first = 10;
    const unsigned level = 77;
    for (unsigned n : {1u, 3u, 4u, 5u, 8u, 13u, 37u, 64u, 109u}) {
        WrinkleCompensation wrinkle(wrinkleSnapshot(true, n, 0, level));
        std::vector<uint8_t> pixels(width);
        for (uint8_t& value : pixels) {
            value = static_cast<uint8_t>(random());
        }
        uint64_t left = 0, right = 0;
        const float count = static_cast<float>(n);
        for (unsigned j = 0; j < n; ++j) {
            // The weights repeat the expected float arithmetic in the same order, and each term is
            // truncated by the cast. For n = 4, j = 1 the left weight is .75 and the right weight
            // .5.
            const float leftWeight = (static_cast<float>(j) * -100.0f / count + 100.0f) / 100.0f;
            const float rightWeight = (static_cast<float>(j + 1) * 100.0f / count) / 100.0f;
            left += static_cast<uint64_t>(static_cast<float>(pixels[first + j]) * leftWeight);
            right += static_cast<uint64_t>(static_cast<float>(pixels[width - n + j]) * rightWeight);
        }
        // The result is rounded by adding half the denominator 100 x n, then capped at 255.
        const uint64_t denominator = 100ull * n;
        unsigned expectedLeft = static_cast<unsigned>(
            std::min<uint64_t>((left * level + denominator / 2) / denominator, 255));
        const unsigned expectedRight = static_cast<unsigned>(
            std::min<uint64_t>((right * level + denominator / 2) / denominator, 255));
        // On a tie of non-zero values, left goes up by one, except at 255, where it drops to 254
        // so it stays a byte.
        if (expectedLeft == expectedRight && expectedLeft != 0) {
            expectedLeft = expectedLeft == 255 ? 254 : expectedLeft + 1;
        }
        WrinkleCompensation::MarginHeat heat = wrinkle.marginHeat(pixels.data(), width, first);
        EXPECT_EQ(expectedLeft, heat.left) << n;
        EXPECT_EQ(expectedRight, heat.right) << n;
    }
}
