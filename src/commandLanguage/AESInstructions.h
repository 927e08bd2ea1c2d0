// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

// ECB encryption with the processor's AES instructions (AES-NI). Only to be called where
// `available()` is true.
namespace aesInstructions {

bool available();

// `roundKeys`: rounds + 1 round keys of 16 bytes each, in the byte order of the state.
void encryptBlocks(const unsigned char* roundKeys, int rounds, const unsigned char* input,
                   unsigned char* output, size_t blocks);

} // namespace aesInstructions
