// SPDX-License-Identifier: Apache-2.0
#include "LuminanceTable.h"

LuminanceTable::LuminanceTable() {
    build(kDefaultRed, kDefaultGreen, kDefaultBlue);
}

// Entry 255 at the default red level 77 is 19635; a level above 257 makes entry 255 wrap past
// 65535.
void LuminanceTable::build(unsigned red, unsigned green, unsigned blue) {
    for (unsigned v = 0; v < 256; ++v) {
        mLuminRed[v] = uint16_t(v * red);
        mLuminGreen[v] = uint16_t(v * green);
        mLuminBlue[v] = uint16_t(v * blue);
    }
}
