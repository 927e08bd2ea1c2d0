// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// AES block cipher (FIPS-197), encryption of single 16-byte blocks only: the job stream uses it
// in ECB form, block by block.
class AES {
public:
    static constexpr int kBlockSize = 16;

    AES();
    ~AES();

    // Installs a 128-, 192- or 256-bit key (bytes in order). Any other bit count changes nothing.
    void set_key(const unsigned char* key, int bits);

    // Encrypts one block with the key in force; input and output may be the same block.
    // Throws RdfException(ERROR_GENERAL) when no key has been set.
    void encrypt(const unsigned char* input, unsigned char* output) const;

    bool hasKey() const { return mRounds != 0; }

private:
    static constexpr int kMaxRoundKeyWords = 60;

    uint32_t mRoundKeys[kMaxRoundKeyWords];
    uint32_t mRounds;
};
