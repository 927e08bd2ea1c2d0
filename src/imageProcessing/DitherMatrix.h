// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// The 16 x 16 thresholds of clustered ordered dithering. A value prints where it reaches the
// threshold of its cell; thresholds run from 1 to 255, so 0 never prints and 255 always does.
class DitherMatrix {
public:
    static constexpr int kSize = 16;

    DitherMatrix();

    void build();

    // Row and column must not be negative; the matrix tiles the panel.
    uint8_t threshold(int row, int column) const { return mCells[row & 15][column & 15]; }

private:
    uint8_t mCells[kSize][kSize];
};
