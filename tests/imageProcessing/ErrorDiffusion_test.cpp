// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "ErrorDiffusion.h"

namespace {

// Runs `lines` lines of `width` pixels of one value and counts the dots.
int dotsOfFlatArea(int value, int width, int lines) {
    ErrorDiffusionRows rows;
    rows.allocate(width);
    int dots = 0;
    for (int y = 0; y < lines; ++y) {
        ErrorDiffusionLine line(rows);
        for (int x = 0; x < width; ++x) {
            dots += line.next(value) ? 1 : 0;
        }
    }
    return dots;
}

} // namespace

TEST(ErrorDiffusion, AverageCoverageFollowsTheValue) {
    const int width = 64, lines = 64, pixels = width * lines;
    struct Case {
        int value;
        double coverage;
    };
    const Case cases[] = {
        {0, 0.0}, {255, 1.0}, {128, 128.0 / 255}, {64, 64.0 / 255}, {192, 192.0 / 255}};
    for (const Case& c : cases) {
        double coverage = double(dotsOfFlatArea(c.value, width, lines)) / pixels;
        EXPECT_NEAR(c.coverage, coverage, 0.03) << c.value;
    }
}

TEST(ErrorDiffusion, FirstPixelAboveHalfPrintsAndPassesItsErrorRight) {
    ErrorDiffusionRows rows;
    rows.allocate(4);
    ErrorDiffusionLine line(rows);
    EXPECT_TRUE(line.next(128));
    // Error -127: the right neighbour gets 7/48 of it, the second 5/48.
    EXPECT_EQ(-7 * 127, rows.row0()[3]);
    EXPECT_EQ(-5 * 127, rows.row0()[4]);
    // 127 - 889/48 = 127 - 18 = 109: below half, no dot.
    EXPECT_FALSE(line.next(127));
}

TEST(ErrorDiffusion, ErrorsCarryToTheNextLineUntilCleared) {
    ErrorDiffusionRows rows;
    rows.allocate(3);
    {
        ErrorDiffusionLine line(rows);
        for (int x = 0; x < 3; ++x) {
            line.next(100);
        }
    }
    bool anyNonZero = false;
    for (int i = 0; i < 3 + 2 * ErrorDiffusionRows::kMargin; ++i) {
        anyNonZero = anyNonZero || rows.row0()[i] != 0;
    }
    EXPECT_TRUE(anyNonZero);
    rows.clear();
    for (int i = 0; i < 3 + 2 * ErrorDiffusionRows::kMargin; ++i) {
        EXPECT_EQ(0, rows.row0()[i]);
        EXPECT_EQ(0, rows.row1()[i]);
    }
}

TEST(ErrorDiffusion, MatchesTheWholeJarvisJudiceNinkeKernelOverSeveralLines) {
    // A plain two-dimensional reference: every pixel adds n times the weights 7, 5 to its right,
    // 3, 5, 7, 5, 3 below and 1, 3, 5, 3, 1 two lines below into integer sums; a pixel takes
    // value + its sum / 48. Sums that fall outside the line are lost, as in the rows' margins.
    const int width = 9, lines = 6;
    const int weights[3][5] = {{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}};
    std::vector<std::vector<int>> sums(lines + 2, std::vector<int>(width, 0));
    ErrorDiffusionRows rows;
    rows.allocate(width);
    for (int y = 0; y < lines; ++y) {
        ErrorDiffusionLine line(rows);
        for (int x = 0; x < width; ++x) {
            const int value = (37 * x + 91 * y + 13) % 256;
            int n = value + sums[y][x] / 48;
            const bool expected = n >= 128;
            if (expected) {
                n -= 255;
            }
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (x + dx >= 0 && x + dx < width) {
                        sums[y + dy][x + dx] += weights[dy][dx + 2] * n;
                    }
                }
            }
            EXPECT_EQ(expected, line.next(value)) << "line " << y << " pixel " << x;
        }
        // The rows now hold the sums of the next two lines.
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(sums[y + 1][x], rows.row0()[x + ErrorDiffusionRows::kMargin])
                << y << "," << x;
            EXPECT_EQ(sums[y + 2][x], rows.row1()[x + ErrorDiffusionRows::kMargin])
                << y << "," << x;
        }
    }
}
