// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// One encoded track as the magnetic track section carries it: the track's bit density, then the
// encoded bytes (the first n hold data, the rest are 0). Only the density and the n data bytes
// go onto the wire, written field by field.
struct SMagTrackData {
    static constexpr int kDataSize = 254;

    uint16_t bitDensity;
    uint8_t data[kDataSize];
};
