// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandStreamDecoder.h"
#include "LittleEndian.h"
#include "MemoryStream.h"
#include "SPacket.h"

using cmdstream::Bytes;

namespace {

// Lays out a section as a little-endian 32-bit id, then a little-endian 32-bit payload length,
// then the payload. For example, id 9 with 5 payload bytes gives 13 bytes.
Bytes section(uint32_t id, const Bytes& payload) {
    Bytes bytes(8 + payload.size());
    putU32LE(bytes.data(), id);
    putU32LE(bytes.data() + 4, static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

// The written count is filled in but not checked.
void send(SPacket& packet, const Bytes& bytes) {
    unsigned written = 0;
    packet.sendMessageData(bytes.data(), static_cast<unsigned>(bytes.size()), &written);
}

// Two cards' worth of sections, the second section larger than one packet.
Bytes writeJob(bool encrypted, std::vector<Bytes>& sectionsSent) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.initMessageSystem();
    packet.flushMessageSystem(true);
    // Encryption is chosen before any card is sent, so it applies to every packet of the job.
    packet.setJobDataEncrypt(encrypted);
    for (int card = 0; card < 2; ++card) {
        // sendSessionKeys(true) before a card's sections and sendSessionKeys(false) after them
        // bracket each card.
        packet.sendSessionKeys(true);
        Bytes start = section(0, {});
        // The payload is 700 bytes plus the 8-byte header. The byte value differs per card (0x40,
        // then 0x41), so the two cards' payloads can be told apart.
        Bytes big = section(15, Bytes(700, static_cast<uint8_t>(0x40 + card)));
        Bytes small = section(9, Bytes{1, 2, 3, 4, 5});
        for (const Bytes* s : {&start, &big, &small}) {
            send(packet, *s);
            sectionsSent.push_back(*s);
        }
        // Flushes the card's pending bytes before the session keys are closed.
        packet.flushMessageSystem(false);
        packet.sendSessionKeys(false);
    }
    return out.bytes();
}

} // namespace

TEST(CommandStreamDecoderTest, SectionsSpanningPacketsComeBackWholeInClearAndEncrypted) {
    for (bool encrypted : {false, true}) {
        std::vector<Bytes> sent;
        Bytes stream = writeJob(encrypted, sent);
        std::vector<cmdstream::Packet> packets = cmdstream::decodePackets(stream);
        EXPECT_EQ(packets.front().kind, "Vs");
        size_t keyPackets = 0;
        for (const cmdstream::Packet& p : packets) {
            keyPackets += p.kind == "Va";
        }
        // Two cards with two sendSessionKeys calls each match the four key packets expected when
        // encrypting. In clear, none appear.
        EXPECT_EQ(keyPackets, encrypted ? 4u : 0u);

        std::vector<cmdstream::Section> sections = cmdstream::decodeSections(stream);
        ASSERT_EQ(sections.size(), sent.size()) << encrypted;
        for (size_t i = 0; i < sent.size(); ++i) {
            // Rebuilding with the same helper compares the id, the length field and the payload
            // against the bytes sent, all in one check.
            Bytes rebuilt = section(sections[i].id, sections[i].payload);
            EXPECT_EQ(rebuilt, sent[i]) << i;
            EXPECT_EQ(sections[i].length, sent[i].size() - 8);
        }
    }
}

TEST(CommandStreamDecoderTest, RejectsBrokenFraming) {
    // A minimal valid packet: two kind bytes, version 1 and payload length 2 as 16-bit
    // little-endian values, the two payload bytes, then the trailer "eP".
    const Bytes good = {'V', 'g', 1, 0, 2, 0, 0xAA, 0xBB, 'e', 'P'};
    EXPECT_EQ(cmdstream::decodePackets(good).at(0).payload, (Bytes{0xAA, 0xBB}));
    struct Case {
        size_t index;
        uint8_t value;
        const char* what;
    };
    static const Case cases[] = {
        {0, 'X', "kind"}, {2, 2, "version"},         {8, 'x', "trailer"},
        {4, 3, "length"}, {5, 0x10, "pad in clear"}, {5, 0x02, "oversized"},
    };
    // Each case changes one byte of the valid packet and must be rejected. For example, index 4
    // set to 3 claims three payload bytes, so the trailer no longer sits where the length puts it.
    for (const Case& c : cases) {
        Bytes broken = good;
        broken[c.index] = c.value;
        EXPECT_THROW(cmdstream::decodePackets(broken), cmdstream::StreamFormatError) << c.what;
    }
    // Dropping the last byte leaves the trailer incomplete.
    EXPECT_THROW(cmdstream::decodePackets(Bytes(good.begin(), good.end() - 1)),
                 cmdstream::StreamFormatError);
}

TEST(CommandStreamDecoderTest, SectionSizersOverrideTheLengthField) {
    // Section 16 declares a payload of zero, but three bytes follow it. Splitting by the length
    // field alone reads 7,7,7 and the bytes after them as the next header, and throws.
    Bytes stream = section(16, {});
    stream.insert(stream.end(), {7, 7, 7});
    Bytes tail = section(99, Bytes(6, 0));
    stream.insert(stream.end(), tail.begin(), tail.end());
    EXPECT_THROW(cmdstream::splitSections(stream), cmdstream::StreamFormatError);
    std::map<uint32_t, cmdstream::SectionSizer> sizers;
    // The sizer for id 16 returns 3, which replaces the declared length of 0. The three bytes
    // become its payload, and section 99 is found right after them.
    sizers[16] = [](uint32_t, const uint8_t*, size_t) { return size_t{3}; };
    std::vector<cmdstream::Section> sections = cmdstream::splitSections(stream, sizers);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].payload, (Bytes{7, 7, 7}));
    EXPECT_EQ(sections[1].id, 99u);
    EXPECT_EQ(sections[1].payload, Bytes(6, 0));
}
