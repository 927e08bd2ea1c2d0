// SPDX-License-Identifier: Apache-2.0
#include "ErrorDiffusion.h"

#include <algorithm>

void ErrorDiffusionRows::allocate(int width) {
    // Each row has width plus two margins on both sides. For example, width 768 gives 772 entries,
    // and a negative width gives only the 4 margin entries.
    std::size_t size = std::size_t(std::max(width, 0)) + 2 * kMargin;
    mRow0.assign(size, 0);
    mRow1.assign(size, 0);
}

void ErrorDiffusionRows::release() {
    // Swapping with empty vectors frees the storage, so empty() is true and width() is 0 until the
    // next allocate.
    std::vector<int16_t>().swap(mRow0);
    std::vector<int16_t>().swap(mRow1);
}

void ErrorDiffusionRows::clear() {
    std::fill(mRow0.begin(), mRow0.end(), int16_t(0));
    std::fill(mRow1.begin(), mRow1.end(), int16_t(0));
}
