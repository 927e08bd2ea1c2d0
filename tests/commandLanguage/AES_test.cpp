// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "AES.h"
#include "ErrorDefinition.h"
#include "RdfException.h"
#include "StderrCapture.h"

namespace {

using Block = std::array<unsigned char, 16>;

// Parses hex two characters at a time. A trailing odd character is skipped because the loop needs
// both characters of a pair, and a pair that is not hex makes std::stoul throw.
std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Builds a key of bits/8 bytes holding 0, 1, 2 and so on in order. For example, 128 bits gives the
// 16 bytes 0 to 15. The fixed expected ciphertexts below are for these key bytes.
std::vector<unsigned char> countingKey(int bits) {
    std::vector<unsigned char> key(static_cast<size_t>(bits / 8));
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<unsigned char>(i);
    }
    return key;
}

// Uses a fresh AES object for each call, so no key schedule carries over from one case to the
// next.
Block encryptWith(const std::vector<unsigned char>& key, int bits, const Block& plain) {
    AES aes;
    aes.set_key(key.data(), bits);
    Block out{};
    aes.encrypt(plain.data(), out.data());
    return out;
}

// Copies the first 16 bytes. Callers must pass at least 16, or the copy reads past the end of the
// vector.
Block toBlock(const std::vector<unsigned char>& bytes) {
    Block b{};
    std::copy(bytes.begin(), bytes.begin() + 16, b.begin());
    return b;
}

// Single-block ECB with padding turned off gives the raw block cipher output, which is what
// AES::encrypt produces. Any size other than 128 or 192 selects the 256-bit cipher. The EXPECT
// checks record failures in the calling test without stopping it.
Block opensslEncrypt(const std::vector<unsigned char>& key, int bits, const Block& plain) {
    const EVP_CIPHER* cipher = bits == 128   ? EVP_aes_128_ecb()
                               : bits == 192 ? EVP_aes_192_ecb()
                                             : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Block out{};
    int length = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx, cipher, nullptr, key.data(), nullptr), 1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EXPECT_EQ(EVP_EncryptUpdate(ctx, out.data(), &length, plain.data(), 16), 1);
    EXPECT_EQ(length, 16);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

const Block kAppendixCPlain = toBlock(fromHex("00112233445566778899aabbccddeeff"));

} // namespace

TEST(AESTest, MatchesThePublishedExampleVectorsForEveryKeySize) {
    struct Case {
        int bits;
        const char* cipher;
    };
    static const Case cases[] = {
        {128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {256, "8ea2b7ca516745bfeafc49904b496089"},
    };
    // Every key size runs on the same plaintext block, and the bit count is streamed on failure to
    // name the case.
    for (const Case& c : cases) {
        EXPECT_EQ(encryptWith(countingKey(c.bits), c.bits, kAppendixCPlain),
                  toBlock(fromHex(c.cipher)))
            << c.bits;
    }
}

TEST(AESTest, AgreesWithOpenSslOnRandomKeysAndBlocks) {
    // The fixed seed keeps the 600 random keys and blocks the same from run to run, so a failure
    // can be reproduced.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int bits : {128, 192, 256}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<unsigned char> key(static_cast<size_t>(bits / 8));
            for (unsigned char& k : key) {
                k = static_cast<unsigned char>(byte(random));
            }
            Block plain{};
            for (unsigned char& p : plain) {
                p = static_cast<unsigned char>(byte(random));
            }
            // ASSERT stops at the first mismatch instead of reporting up to 600 of them.
            ASSERT_EQ(encryptWith(key, bits, plain), opensslEncrypt(key, bits, plain))
                << bits << " bits, round " << round;
        }
    }
}

TEST(AESTest, SecondKeyReplacesTheFirst) {
    std::vector<unsigned char> first = countingKey(256);
    std::vector<unsigned char> second(32, 0xA5);
    AES aes;
    Block out{};
    aes.set_key(first.data(), 256);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, encryptWith(first, 256, kAppendixCPlain));
    // The second key is 32 bytes of 0xA5 and has no fixed vector, so OpenSSL gives the expected
    // block; matching it shows the first schedule was fully replaced.
    aes.set_key(second.data(), 256);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, opensslEncrypt(second, 256, kAppendixCPlain));
    // A shorter key after a longer one uses its own round count.
    std::vector<unsigned char> shortKey = countingKey(128);
    aes.set_key(shortKey.data(), 128);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    // The expected block is the 128-bit entry of the first test, so the 256-bit object now runs
    // with the 128-bit key's round count.
    EXPECT_EQ(out, toBlock(fromHex("69c4e0d86a7b0430d8cdb78070b4c55a")));
}

TEST(AESTest, UnsupportedKeySizeLeavesTheCipherAsItWas) {
    std::vector<unsigned char> key = countingKey(256);
    std::vector<unsigned char> other(32, 0x11);
    AES aes;
    aes.set_key(key.data(), 256);
    // Sizes 64, 0, 255 and 512 are all rejected. The result must still equal the 256-bit entry of
    // the first test, so none of these calls disturbed the schedule set from `key`.
    for (int bits : {64, 0, 255, 512}) {
        aes.set_key(other.data(), bits);
    }
    Block out{};
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, toBlock(fromHex("8ea2b7ca516745bfeafc49904b496089")));

    AES fresh;
    // On an object that never had a key, a rejected size leaves it without one.
    fresh.set_key(other.data(), 64);
    EXPECT_FALSE(fresh.hasKey());
}

TEST(AESTest, InPlaceEncryptionEqualsSeparateOutput) {
    std::vector<unsigned char> key = countingKey(256);
    AES aes;
    aes.set_key(key.data(), 256);
    Block separate{};
    aes.encrypt(kAppendixCPlain.data(), separate.data());
    Block inPlace = kAppendixCPlain;
    // Input and output are the same pointer, so the cipher must read the whole block before
    // writing any of it.
    aes.encrypt(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, separate);
}

TEST(AESTest, EncryptingWithoutAKeyFails) {
    AES aes;
    Block block = kAppendixCPlain;
    try {
        aes.encrypt(block.data(), block.data());
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_GENERAL.code);
    }
    // The block must be unchanged, so the failure is raised before any byte of the buffer is
    // written.
    EXPECT_EQ(block, kAppendixCPlain);
}

TEST(AESTest, EncryptionLogsNothing) {
    std::vector<unsigned char> key = countingKey(256);
    AES aes;
    aes.set_key(key.data(), 256);
    Block block{};
    block[1] = 'A';
    // The capture is created just before encrypt, so its text holds only what that call writes to
    // stderr.
    StderrCapture capture;
    aes.encrypt(block.data(), block.data());
    EXPECT_EQ(capture.text(), "");
}
