// SPDX-License-Identifier: Apache-2.0
#include "DitherMatrix.h"

namespace {

// High nibble row offset, low nibble column offset of the eight pixels of one cluster.
const uint8_t pixelOrder[8] = {0x00, 0x01, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31};
const uint8_t clusterCol[32] = {0, 8,  8,  0, 4, 12, 12, 4, 2, 10, 10, 2, 6, 14, 14, 6,
                                2, 10, 10, 2, 6, 14, 14, 6, 0, 8,  8,  0, 4, 12, 12, 4};
const uint8_t clusterRow[32] = {0, 8, 0, 8, 0, 8, 0, 8, 4, 12, 4, 12, 4, 12, 4, 12,
                                0, 8, 0, 8, 0, 8, 0, 8, 4, 12, 4, 12, 4, 12, 4, 12};

} // namespace

DitherMatrix::DitherMatrix() {
    build();
}

void DitherMatrix::build() {
    for (unsigned i = 0; i < 256; ++i) {
        unsigned j = (i & 15) | ((i >> 3) & 16);
        unsigned k = (i >> 4) & 7;
        unsigned row = clusterRow[j] + (pixelOrder[k] >> 4);
        unsigned column = clusterCol[j] + (pixelOrder[k] & 15);
        // The last value would be 256; it shares the top threshold so that a byte can hold it.
        mCells[row][column] = uint8_t(i < 255 ? i + 1 : 255);
    }
}
