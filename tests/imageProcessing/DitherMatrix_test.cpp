// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <map>

#include "DitherMatrix.h"

TEST(DitherMatrix, FirstRow) {
    DitherMatrix matrix;
    const int expected[16] = {1, 17, 129, 145, 5, 21, 133, 149, 3, 19, 131, 147, 7, 23, 135, 151};
    for (int column = 0; column < 16; ++column) {
        EXPECT_EQ(expected[column], matrix.threshold(0, column)) << column;
    }
}

TEST(DitherMatrix, EveryThresholdOnceButTheTopTwice) {
    DitherMatrix matrix;
    std::map<int, int> seen;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            ++seen[matrix.threshold(row, column)];
        }
    }
    // There are 256 cells but only 255 values: 0 never appears, 1 to 254 appear once each and 255
    // appears in two cells.
    EXPECT_EQ(0, seen.count(0));
    for (int value = 1; value <= 254; ++value) {
        EXPECT_EQ(1, seen[value]) << value;
    }
    EXPECT_EQ(2, seen[255]);
}

TEST(DitherMatrix, TilesThePanel) {
    DitherMatrix matrix;
    EXPECT_EQ(matrix.threshold(3, 5), matrix.threshold(19, 37));
    EXPECT_EQ(matrix.threshold(0, 0), matrix.threshold(16, 16));
}
