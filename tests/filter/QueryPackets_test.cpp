// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "PrinterQueries.h"
#include "QueryPackets.h"

namespace {

// Copies a packet's bytes into a vector, so gtest can compare it with the builders' output and
// print both sides when they differ.
std::vector<uint8_t> bytesOf(const QueryPacket& packet) {
    return std::vector<uint8_t>(packet.begin(), packet.end());
}

} // namespace

// Fixed layout of the ribbon query: nine leading bytes, eight four-byte words w0 to w7, then two
// closing bytes, giving 9 + 32 + 2 = 43.
TEST(QueryPackets, TheRibbonQueryByteForByte) {
    // clang-format off
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 'V', 'g', 0x00, 0x00, 0x20, 0x00,
        0x01, 0x00, 0x00, 0x00, // w0
        0x00, 0x00, 0x00, 0x00, // w1
        0x07, 0x00, 0x00, 0x00, // w2
        0x00, 0x00, 0x00, 0x00, // w3
        0x00, 0x00, 0x00, 0x00, // w4
        0x00, 0x00, 0x00, 0x00, // w5
        0x00, 0x00, 0x00, 0x00, // w6
        0x00, 0x00, 0x00, 0x00, // w7
        'e', 'P'};
    // clang-format on
    ASSERT_EQ(43u, expected.size());
    EXPECT_EQ(expected, bytesOf(getRibbonInfo));
}

// Each stored packet must equal what its builder returns; laminateQuery(0) matching
// getLaminateInfo shows that laminator 0 is the stored packet's value.
TEST(QueryPackets, EveryQueryHasItsPayloadWords) {
    EXPECT_EQ(ribbonQuery(), bytesOf(getRibbonInfo));
    EXPECT_EQ(filmQuery(), bytesOf(getFilmInfo));
    EXPECT_EQ(laminateQuery(0), bytesOf(getLaminateInfo));
    EXPECT_EQ(resolutionQuery(), bytesOf(getInstalledOptions));
    EXPECT_EQ(statusQuery(), bytesOf(getstatus));
}

// A copy of the stored packet with only the byte at LAMINATOR_NUMBER_OFFSET changed must equal
// laminateQuery(1), so the builder changes no other byte.
TEST(QueryPackets, TheLaminatorNumberIsTheLowByteOfTheSixthWord) {
    QueryPacket packet = getLaminateInfo;
    packet[LAMINATOR_NUMBER_OFFSET] = 1;
    EXPECT_EQ(laminateQuery(1), bytesOf(packet));
}
