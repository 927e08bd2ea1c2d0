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

std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<unsigned char> countingKey(int bits) {
    std::vector<unsigned char> key(static_cast<size_t>(bits / 8));
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<unsigned char>(i);
    }
    return key;
}

Block encryptWith(AES::Engine engine, const std::vector<unsigned char>& key, int bits,
                  const Block& plain) {
    AES aes(engine);
    aes.set_key(key.data(), bits);
    Block out{};
    aes.encrypt(plain.data(), out.data());
    return out;
}

Block toBlock(const std::vector<unsigned char>& bytes) {
    Block b{};
    std::copy(bytes.begin(), bytes.begin() + 16, b.begin());
    return b;
}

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

// Several blocks at once, ECB, as the reference library encrypts them.
std::vector<unsigned char> opensslEncryptBlocks(const std::vector<unsigned char>& key,
                                                const std::vector<unsigned char>& plain) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(plain.size() + 16);
    int length = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr), 1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EXPECT_EQ(
        EVP_EncryptUpdate(ctx, out.data(), &length, plain.data(), static_cast<int>(plain.size())),
        1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(length));
    return out;
}

const Block kAppendixCPlain = toBlock(fromHex("00112233445566778899aabbccddeeff"));

// Every test runs on the round tables and on the processor's AES instructions.
class AESTest : public testing::TestWithParam<AES::Engine> {
protected:
    void SetUp() override {
        if (GetParam() == AES::Engine::Instructions && !AES::instructionsAvailable()) {
            GTEST_SKIP() << "this processor has no AES instructions";
        }
    }
    AES::Engine engine() const { return GetParam(); }
};

std::string engineName(const testing::TestParamInfo<AES::Engine>& info) {
    return info.param == AES::Engine::Tables ? "Tables" : "Instructions";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, AESTest,
                         testing::Values(AES::Engine::Tables, AES::Engine::Instructions),
                         engineName);

TEST(AESEngineTest, InstructionsAreUsedExactlyWhereTheProcessorHasThem) {
    EXPECT_FALSE(AES(AES::Engine::Tables).usesInstructions());
    EXPECT_EQ(AES(AES::Engine::Instructions).usesInstructions(), AES::instructionsAvailable());
    EXPECT_EQ(AES().usesInstructions(), AES::instructionsAvailable());
}

TEST_P(AESTest, UsesTheEngineAskedFor) {
    EXPECT_EQ(AES(engine()).usesInstructions(), engine() == AES::Engine::Instructions);
}

TEST_P(AESTest, MatchesThePublishedExampleVectorsForEveryKeySize) {
    struct Case {
        int bits;
        const char* cipher;
    };
    static const Case cases[] = {
        {128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {256, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encryptWith(engine(), countingKey(c.bits), c.bits, kAppendixCPlain),
                  toBlock(fromHex(c.cipher)))
            << c.bits;
    }
}

TEST_P(AESTest, AgreesWithOpenSslOnRandomKeysAndBlocks) {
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
            ASSERT_EQ(encryptWith(engine(), key, bits, plain), opensslEncrypt(key, bits, plain))
                << bits << " bits, round " << round;
        }
    }
}

TEST_P(AESTest, SecondKeyReplacesTheFirst) {
    std::vector<unsigned char> first = countingKey(256);
    std::vector<unsigned char> second(32, 0xA5);
    AES aes(engine());
    Block out{};
    aes.set_key(first.data(), 256);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, encryptWith(engine(), first, 256, kAppendixCPlain));
    aes.set_key(second.data(), 256);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, opensslEncrypt(second, 256, kAppendixCPlain));
    // A shorter key after a longer one uses its own round count.
    std::vector<unsigned char> shortKey = countingKey(128);
    aes.set_key(shortKey.data(), 128);
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, toBlock(fromHex("69c4e0d86a7b0430d8cdb78070b4c55a")));
}

TEST_P(AESTest, UnsupportedKeySizeLeavesTheCipherAsItWas) {
    std::vector<unsigned char> key = countingKey(256);
    std::vector<unsigned char> other(32, 0x11);
    AES aes(engine());
    aes.set_key(key.data(), 256);
    for (int bits : {64, 0, 255, 512}) {
        aes.set_key(other.data(), bits);
    }
    Block out{};
    aes.encrypt(kAppendixCPlain.data(), out.data());
    EXPECT_EQ(out, toBlock(fromHex("8ea2b7ca516745bfeafc49904b496089")));

    AES fresh(engine());
    fresh.set_key(other.data(), 64);
    EXPECT_FALSE(fresh.hasKey());
}

TEST_P(AESTest, InPlaceEncryptionEqualsSeparateOutput) {
    std::vector<unsigned char> key = countingKey(256);
    AES aes(engine());
    aes.set_key(key.data(), 256);
    Block separate{};
    aes.encrypt(kAppendixCPlain.data(), separate.data());
    Block inPlace = kAppendixCPlain;
    aes.encrypt(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, separate);
}

TEST_P(AESTest, EncryptingWithoutAKeyFails) {
    AES aes(engine());
    Block block = kAppendixCPlain;
    try {
        aes.encrypt(block.data(), block.data());
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_GENERAL.code);
    }
    EXPECT_EQ(block, kAppendixCPlain);
}

TEST_P(AESTest, EncryptionLogsNothing) {
    std::vector<unsigned char> key = countingKey(256);
    AES aes(engine());
    aes.set_key(key.data(), 256);
    Block block{};
    block[1] = 'A';
    StderrCapture capture;
    aes.encrypt(block.data(), block.data());
    EXPECT_EQ(capture.text(), "");
}

// Groups of blocks go through the cipher together; every count around the group size, in place
// and into separate bytes, gives the reference library's ECB result.
TEST_P(AESTest, SeveralBlocksAtOnceAgreeWithOpenSsl) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> key(32);
    for (unsigned char& k : key) {
        k = static_cast<unsigned char>(byte(random));
    }
    AES aes(engine());
    aes.set_key(key.data(), 256);
    for (size_t blocks : {0, 1, 2, 7, 8, 9, 15, 16, 17, 32, 33}) {
        std::vector<unsigned char> plain(blocks * 16);
        for (unsigned char& p : plain) {
            p = static_cast<unsigned char>(byte(random));
        }
        const std::vector<unsigned char> expected = opensslEncryptBlocks(key, plain);
        std::vector<unsigned char> separate(plain.size());
        aes.encryptBlocks(plain.data(), separate.data(), blocks);
        EXPECT_EQ(separate, expected) << blocks << " blocks";
        std::vector<unsigned char> inPlace = plain;
        aes.encryptBlocks(inPlace.data(), inPlace.data(), blocks);
        EXPECT_EQ(inPlace, expected) << blocks << " blocks in place";
    }
}

TEST_P(AESTest, SeveralBlocksWithoutAKeyFail) {
    AES aes(engine());
    std::vector<unsigned char> blocks(64, 0x3C);
    const std::vector<unsigned char> before = blocks;
    EXPECT_THROW(aes.encryptBlocks(blocks.data(), blocks.data(), 4), RdfException);
    EXPECT_EQ(blocks, before);
}
