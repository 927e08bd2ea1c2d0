#include <gtest/gtest.h>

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
