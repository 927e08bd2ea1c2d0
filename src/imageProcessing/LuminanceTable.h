// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// Turns an RGB pixel into an ink (grey) value with three weighted lookups: 0 is white, 255 black.
// The weights are in 1/256; the default levels 77, 151 and 28 add up to 256.
class LuminanceTable {
public:
    static constexpr unsigned kDefaultRed = 77;
    static constexpr unsigned kDefaultGreen = 151;
    static constexpr unsigned kDefaultBlue = 28;

    LuminanceTable();

    // Entry v of each table is v times its level, kept modulo 65536.
    void build(unsigned red, unsigned green, unsigned blue);

    uint8_t toGray(uint8_t red, uint8_t green, uint8_t blue) const {
        unsigned sum = unsigned(mLuminRed[red]) + mLuminGreen[green] + mLuminBlue[blue];
        return uint8_t(255 - ((sum >> 8) & 0xFF));
    }

private:
    uint16_t mLuminRed[256];
    uint16_t mLuminGreen[256];
    uint16_t mLuminBlue[256];
};
