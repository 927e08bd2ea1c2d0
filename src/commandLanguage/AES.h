// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>

// AES block cipher (FIPS-197), encryption of single 16-byte blocks only: the job stream uses it
// in ECB form, block by block.
class AES {
public:
    static constexpr int kBlockSize = 16;

    // How blocks are encrypted. Both give the same bytes; the processor's AES instructions are
    // several times faster than the round tables, which remain for processors without them.
    enum class Engine {
        Fastest,      // the instructions where the processor has them, else the tables
        Tables,       // the table-driven rounds
        Instructions, // the processor's AES instructions; the tables where it has none
    };

    explicit AES(Engine engine = Engine::Fastest);
    ~AES();

    // Whether this processor has the AES instructions.
    static bool instructionsAvailable();

    // Installs a 128-, 192- or 256-bit key (bytes in order). Any other bit count changes nothing.
    void set_key(const unsigned char* key, int bits);

    // Encrypts one block with the key in force; input and output may be the same block.
    // Throws RdfException(ERROR_GENERAL) when no key has been set.
    void encrypt(const unsigned char* input, unsigned char* output) const;

    // Encrypts `blocks` consecutive blocks, each by itself (ECB); input and output may be the
    // same bytes. The blocks are independent, so several are in flight at once.
    // Throws RdfException(ERROR_GENERAL) when no key has been set.
    void encryptBlocks(const unsigned char* input, unsigned char* output, size_t blocks) const;

    bool hasKey() const { return mRounds != 0; }
    // Whether this object encrypts with the processor's instructions.
    bool usesInstructions() const { return mUseInstructions; }

private:
    static constexpr int kMaxRoundKeyWords = 60;

    void encryptBlockWithTables(const unsigned char* input, unsigned char* output) const;

    // Round keys as FIPS-197 words for the tables, and as the bytes of the state (each word
    // most significant byte first) for the instructions.
    uint32_t mRoundKeys[kMaxRoundKeyWords];
    alignas(16) unsigned char mRoundKeyBytes[4 * kMaxRoundKeyWords];
    uint32_t mRounds;
    bool mUseInstructions;
};
