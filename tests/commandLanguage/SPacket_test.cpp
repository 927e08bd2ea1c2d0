// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandStreamDecoder.h"
#include "ErrorDefinition.h"
#include "JobMasterKey.h"
#include "MemoryStream.h"
#include "RdfException.h"
#include "SPacket.h"
#include "StderrCapture.h"

using cmdstream::Bytes;
using cmdstream::decodePackets;
using cmdstream::Packet;

namespace {

// Text of the master key the stream uses unless setMasterKey replaces it; decodePackets needs it
// to open key packets.
const char kShippedMasterKey[] = "QzWvTgHbLpXdNcFjRmYkBsGhVwPqZtLx";

// Copies key.size() bytes of the constant into a fixed-size key.
cmdstream::Key shippedMasterKey() {
    cmdstream::Key key{};
    memcpy(key.data(), kShippedMasterKey, key.size());
    return key;
}

// Byte i is seed + 7i + 1 modulo 256, so neighbouring bytes differ and other seeds give other
// data; for example, seed 0 starts 1, 8, 15.
Bytes pattern(size_t size, uint8_t seed = 0) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + 1);
    }
    return bytes;
}

// Appends through the packet buffer and expects a return of 0 with every byte taken.
void append(SPacket& packet, const Bytes& bytes) {
    unsigned written = 0;
    EXPECT_EQ(packet.sendMessageData(bytes.data(), static_cast<unsigned>(bytes.size()), &written),
              0);
    EXPECT_EQ(written, bytes.size());
}

// Six-byte packet head: the two kind letters, bytes 1 and 0, then the length word little-endian,
// so 0x0200 becomes 00 02.
Bytes head(const char* kind, uint16_t lengthWord) {
    return Bytes{
        static_cast<uint8_t>(kind[0]),           static_cast<uint8_t>(kind[1]),        1, 0,
        static_cast<uint8_t>(lengthWord & 0xFF), static_cast<uint8_t>(lengthWord >> 8)};
}

// A whole unencrypted packet: a head carrying the payload size, the payload, then the trailer 'e'
// 'P', 8 bytes more than the payload.
Bytes clearPacket(const char* kind, const Bytes& payload) {
    Bytes bytes = head(kind, static_cast<uint16_t>(payload.size()));
    bytes.resize(6 + payload.size() + 2);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 6);
    bytes[6 + payload.size()] = 'e';
    bytes[7 + payload.size()] = 'P';
    return bytes;
}

// Returns the code of a thrown RdfException, or 0 if action returns normally; as a plain function
// pointer it accepts only lambdas without captures.
uint32_t errorCodeOf(void (*action)(SPacket&), SPacket& packet) {
    try {
        action(packet);
    } catch (const RdfException& e) {
        return e.getErrorCode();
    }
    return 0;
}

} // namespace

TEST(SPacketTest, EmptyFlushPacketIsEightBytes) {
    MemoryStream out;
    SPacket packet(out.file());
    EXPECT_EQ(packet.initMessageSystem(), 0);
    // Flushing with false writes nothing when the buffer is empty; with true it still writes a
    // closing Vs packet of length 0.
    EXPECT_EQ(packet.flushMessageSystem(false), 0);
    EXPECT_TRUE(out.bytes().empty());
    EXPECT_EQ(packet.flushMessageSystem(true), 0);
    EXPECT_EQ(out.bytes(), (Bytes{'V', 's', 1, 0, 0, 0, 'e', 'P'}));
}

TEST(SPacketTest, NullStreamMeansStandardOutput) {
    // A null stream means writing to standard output.
    SPacket packet(nullptr);
    testing::internal::CaptureStdout();
    packet.flushMessageSystem(true);
    // The packet writes through the C stream, so stdout is flushed before the capture is read.
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Vs\x01\x00\x00\x00"
                                                                  "eP",
                                                                  8));
}

TEST(SPacketTest, FullPayloadLeavesAtOnceAndTheRestStaysBuffered) {
    struct Case {
        size_t appended;
        size_t buffered;
    };
    // Each full 512 bytes leave at once as a Vg packet and the rest waits for the flush; for
    // example, 1500 bytes give two packets now and 476 bytes later.
    static const Case cases[] = {{511, 511}, {512, 0}, {513, 1}, {1024, 0}, {1500, 476}};
    for (const Case& c : cases) {
        MemoryStream out;
        SPacket packet(out.file());
        Bytes data = pattern(c.appended);
        append(packet, data);
        Bytes expected;
        size_t full = c.appended / 512;
        for (size_t i = 0; i < full; ++i) {
            Bytes one =
                clearPacket("Vg", Bytes(data.begin() + 512 * i, data.begin() + 512 * (i + 1)));
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_EQ(out.bytes(), expected) << c.appended;
        packet.flushMessageSystem(false);
        if (c.buffered > 0) {
            Bytes rest = clearPacket("Vg", Bytes(data.end() - c.buffered, data.end()));
            expected.insert(expected.end(), rest.begin(), rest.end());
        }
        EXPECT_EQ(out.bytes(), expected) << c.appended;
    }
}

TEST(SPacketTest, AppendedLengthIsTakenModulo65536) {
    MemoryStream out;
    SPacket packet(out.file());
    Bytes data = pattern(3);
    unsigned written = 0;
    // A length of 65539 counts as 3 because only its low 16 bits are used, and written reports 3.
    packet.sendMessageData(data.data(), 65536u + 3u, &written);
    EXPECT_EQ(written, 3u);
    packet.flushMessageSystem(true);
    EXPECT_EQ(out.bytes(), clearPacket("Vs", data));
}

TEST(SPacketTest, WithoutEncryptionNoKeyPacketIsWritten) {
    MemoryStream out;
    SPacket packet(out.file());
    // Without setJobDataEncrypt, card start and card end both return 0 and add nothing to the
    // stream.
    EXPECT_EQ(packet.sendSessionKeys(true), 0);
    append(packet, pattern(20));
    packet.flushMessageSystem(false);
    EXPECT_EQ(packet.sendSessionKeys(false), 0);
    EXPECT_EQ(out.bytes(), clearPacket("Vg", pattern(20)));
}

TEST(SPacketTest, KeyPacketDecryptsWithTheMasterKeyToTheAnnouncedSessionKey) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.setJobDataEncrypt(true);
    packet.sendSessionKeys(true);
    Bytes stream = out.bytes();
    // A key packet is 6 head bytes, 48 encrypted bytes and the 2-byte trailer.
    ASSERT_EQ(stream.size(), 56u);
    // In every encrypted case of these tests, the length word holds the pad count in its top four
    // bits and the padded size below. 'O' 'M', a 16-bit 32 and 32 key bytes make 36, padded with
    // 12 to 48, hence 0xC030.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 6), head("Va", 0xC030));
    EXPECT_EQ(stream[54], 'e');
    EXPECT_EQ(stream[55], 'P');

    // The master key opens the 48 bytes to the two marker letters and the key length, with the key
    // from offset 4.
    Bytes clear = cmdstream::decryptBlocks(shippedMasterKey(), stream.data() + 6, 48);
    EXPECT_EQ(clear[0], 'O');
    EXPECT_EQ(clear[1], 'M');
    EXPECT_EQ(cmdstream::readU16LE(&clear[2]), 32);

    // Decoding with the master key recovers that same key as the packet's session key.
    std::vector<Packet> packets = decodePackets(stream, shippedMasterKey());
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].keyMarker, cmdstream::kCardStartKeyMarker);
    EXPECT_TRUE(
        std::equal(packets[0].sessionKey.begin(), packets[0].sessionKey.end(), clear.begin() + 4));
}

TEST(SPacketTest, EncryptedPayloadsArePaddedAndDecryptWithTheSessionKey) {
    struct Case {
        size_t size;
        uint16_t lengthWord;
    };
    // 8 bytes pad to 16 with 8 filler bytes (0x8010) and 17 pad to 32 with 15 (0xF020), while 16
    // and 512 need no padding.
    static const Case cases[] = {{8, 0x8010}, {16, 0x0010}, {17, 0xF020}, {512, 0x0200}};
    for (const Case& c : cases) {
        MemoryStream out;
        SPacket packet(out.file());
        packet.setJobDataEncrypt(true);
        packet.sendSessionKeys(true);
        Bytes data = pattern(c.size, 3);
        append(packet, data);
        packet.flushMessageSystem(false);
        Bytes stream = out.bytes();
        std::vector<Packet> packets = decodePackets(stream, shippedMasterKey());
        ASSERT_EQ(packets.size(), 2u) << c.size;
        EXPECT_EQ(packets[1].kind, "Vg");
        EXPECT_EQ(packets[1].lengthWord, c.lengthWord) << c.size;
        EXPECT_EQ(packets[1].wirePayload.size() % 16, 0u);
        // The first wire bytes differ from the data, so the payload does not go out as it is.
        EXPECT_NE(Bytes(packets[1].wirePayload.begin(), packets[1].wirePayload.begin() + 8),
                  Bytes(data.begin(), data.begin() + 8));
        EXPECT_TRUE(packets[1].encrypted);
        EXPECT_EQ(packets[1].payload, data) << c.size;
        // The payload is ECB under the announced key, block by block.
        Bytes blocks = cmdstream::decryptBlocks(
            packets[0].sessionKey, packets[1].wirePayload.data(), packets[1].wirePayload.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), blocks.begin()));
    }
}

TEST(SPacketTest, EncryptedEmptyFlushPacketStaysEmpty) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.setJobDataEncrypt(true);
    packet.sendSessionKeys(true);
    // Stream size after the key packet, where the flush output begins.
    size_t keyPacketEnd = out.bytes().size();
    packet.flushMessageSystem(true);
    Bytes stream = out.bytes();
    // An empty closing packet stays 8 bytes under encryption; it is not padded to a block.
    EXPECT_EQ(Bytes(stream.begin() + keyPacketEnd, stream.end()),
              (Bytes{'V', 's', 1, 0, 0, 0, 'e', 'P'}));
}

TEST(SPacketTest, PayloadsAfterASecondKeyPacketUseTheSecondKey) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.setJobDataEncrypt(true);
    packet.sendSessionKeys(true);
    append(packet, pattern(40, 1));
    packet.flushMessageSystem(false);
    // Ending the card writes a second key packet with a new key for what follows.
    packet.sendSessionKeys(false);
    append(packet, pattern(24, 2));
    packet.flushMessageSystem(true);

    std::vector<Packet> packets = decodePackets(out.bytes(), shippedMasterKey());
    // The packets are the start key, a Vg with 40 bytes, the end key, then a Vs with 24 bytes.
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0].keyMarker, cmdstream::kCardStartKeyMarker);
    EXPECT_EQ(packets[2].kind, "Va");
    EXPECT_EQ(packets[2].keyMarker, cmdstream::kCardEndKeyMarker);
    EXPECT_NE(packets[0].sessionKey, packets[2].sessionKey);
    EXPECT_EQ(packets[1].payload, pattern(40, 1));
    EXPECT_EQ(packets[3].kind, "Vs");
    EXPECT_EQ(packets[3].payload, pattern(24, 2));
    // The 24 bytes travel padded to 32; decrypting them with the first key must not give the data
    // back.
    Bytes underFirstKey =
        cmdstream::decryptBlocks(packets[0].sessionKey, packets[3].wirePayload.data(), 32);
    EXPECT_NE(Bytes(underFirstKey.begin(), underFirstKey.begin() + 24), pattern(24, 2));
}

TEST(SPacketTest, SessionKeysAreFreshForEveryPacketEvenWithinOneSecond) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.setJobDataEncrypt(true);
    for (int i = 0; i < 4; ++i) {
        // Alternates card start and end four times in a row, well within one second; every key
        // packet must still carry a key of its own.
        packet.sendSessionKeys(i % 2 == 0);
    }
    std::vector<Packet> packets = decodePackets(out.bytes(), shippedMasterKey());
    ASSERT_EQ(packets.size(), 4u);
    for (size_t i = 0; i < packets.size(); ++i) {
        for (size_t j = i + 1; j < packets.size(); ++j) {
            EXPECT_NE(packets[i].sessionKey, packets[j].sessionKey) << i << " " << j;
        }
    }
}

TEST(SPacketTest, EncryptionSwitchTakesEffectOnlyAtTheNextCardStart) {
    MemoryStream out;
    SPacket packet(out.file());
    // Switched on in the middle of a card that started in clear: no key was announced.
    packet.sendSessionKeys(true);
    packet.setJobDataEncrypt(true);
    append(packet, pattern(10));
    packet.flushMessageSystem(false);
    packet.sendSessionKeys(false);
    // The whole first card went out unencrypted, and its end wrote no key packet.
    EXPECT_EQ(out.bytes(), clearPacket("Vg", pattern(10)));

    // The next card is encrypted; switching off during it changes nothing until its end.
    packet.sendSessionKeys(true);
    packet.setJobDataEncrypt(false);
    append(packet, pattern(10, 5));
    packet.flushMessageSystem(false);
    packet.sendSessionKeys(false);
    // The card after it is in clear again.
    packet.sendSessionKeys(true);
    // The last card start, after switching off, adds no packet, so the stream holds four.
    std::vector<Packet> packets = decodePackets(out.bytes(), shippedMasterKey());
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[1].kind, "Va");
    EXPECT_TRUE(packets[2].encrypted);
    EXPECT_EQ(packets[2].payload, pattern(10, 5));
    EXPECT_EQ(packets[3].keyMarker, cmdstream::kCardEndKeyMarker);
}

TEST(SPacketTest, MasterKeyIsASettingWithTheShippedDefault) {
    // The default master key equals the constant, compared over kJobMasterKeySize bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(defaultJobMasterKey()), kJobMasterKeySize),
              kShippedMasterKey);

    cmdstream::Key otherKey{};
    for (size_t i = 0; i < otherKey.size(); ++i) {
        otherKey[i] = static_cast<uint8_t>(0xC0 + i);
    }
    MemoryStream out;
    SPacket packet(out.file());
    packet.setMasterKey(otherKey.data());
    packet.setJobDataEncrypt(true);
    packet.sendSessionKeys(true);
    Bytes stream = out.bytes();
    // Opening the key packet with the default master key fails with StreamFormatError once another
    // key was set.
    EXPECT_THROW(decodePackets(stream, shippedMasterKey()), cmdstream::StreamFormatError);
    EXPECT_EQ(decodePackets(stream, otherKey).at(0).keyMarker, cmdstream::kCardStartKeyMarker);
}

TEST(SPacketTest, RefusedWritesFailWithTheStreamErrorCode) {
    // Every write to /dev/full fails for lack of space, which drives each call below into its
    // error path.
    FILE* full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Without a buffer the failure shows at the write call itself, not at a later flush or fclose.
    setvbuf(full, nullptr, _IONBF, 0);
    SPacket packet(full);
    EXPECT_EQ(errorCodeOf([](SPacket& p) { p.flushMessageSystem(true); }, packet),
              ERROR_IOS_BASE_FAILURE.code);
    EXPECT_EQ(errorCodeOf(
                  [](SPacket& p) {
                      Bytes data = pattern(600);
                      unsigned written = 0;
                      // 600 bytes include a full 512-byte packet, which is written at once and
                      // fails.
                      p.sendMessageData(data.data(), 600, &written);
                  },
                  packet),
              ERROR_IOS_BASE_FAILURE.code);
    packet.setJobDataEncrypt(true);
    // With encryption on, card start writes a key packet and so meets the same failure.
    EXPECT_EQ(errorCodeOf([](SPacket& p) { p.sendSessionKeys(true); }, packet),
              ERROR_IOS_BASE_FAILURE.code);
    fclose(full);
}

TEST(SPacketTest, NothingOfThePayloadIsLogged) {
    MemoryStream out;
    SPacket packet(out.file());
    packet.setJobDataEncrypt(true);
    // Captures stderr across a whole encrypted card, payload included; nothing may appear there.
    StderrCapture capture;
    packet.sendSessionKeys(true);
    append(packet, Bytes{'S', 'E', 'C', 'R', 'E', 'T'});
    packet.flushMessageSystem(false);
    packet.sendSessionKeys(false);
    EXPECT_EQ(capture.text(), "");
}
