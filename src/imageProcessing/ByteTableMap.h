// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// out[i] = table[in[i]] for i in 0 .. count-1. `in` and `out` may be the same array.
// On processors with byte permutes (AVX-512 VBMI) thirty-two bytes go through the table at a
// time; elsewhere, and for what is left over, one byte at a time.
void mapThroughTable(const uint8_t* table, const uint8_t* in, uint8_t* out, int count);
