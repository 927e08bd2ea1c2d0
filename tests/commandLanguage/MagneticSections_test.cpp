// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "CommandStreamDecoder.h"
#include "ErrorDefinition.h"
#include "MagneticEncoder.h"
#include "MagneticSettings.h"
#include "MemoryStream.h"
#include "RdfException.h"
#include "SPacket.h"
#include "SnapshotBuilder.h"

using cmdstream::Bytes;
using cmdstream::readU16LE;
using cmdstream::Section;
using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// Builds a snapshot for the encoder with a coercivity, an unshifted data layout and settings for
// tracks 1 to 3. Every track keeps its default settings except track 2, whose mode the caller
// chooses, so a test can set that one track to JIS.
boost::shared_ptr<Properties> magneticSnapshot(const char* track2Mode, unsigned coercivity) {
    SnapshotBuilder builder;
    builder.set(C::MagneticEncoding, P::Coercivity, coercivity)
        .set(C::MagneticEncoding, P::ShiftDataLeft, false);
    for (int track = 1; track <= 3; ++track) {
        MagneticTrackSettings settings;
        if (track == 2) {
            settings.mode = track2Mode;
        }
        addMagneticTrackSettings(builder, track, settings);
    }
    return builder.build();
}

// Sends one card's magnetic part through a fresh packet writer and decodes the stream into
// sections. Flushing with false writes out what is still buffered. The SPacket tests show it
// writes nothing when the buffer is empty, so an encoder that sends nothing yields no sections.
std::vector<Section> magneticSections(MagneticEncoder& encoder) {
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        packet.sendMagEncodeSection(&encoder);
        packet.flushMessageSystem(false);
    }
    return cmdstream::decodeSections(out.bytes());
}

} // namespace

TEST(MagneticSections, HeaderAndOneSectionPerNonEmptyTrack) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(magneticSnapshot("ISO", 600));
    encoder.writeData(1, "1");
    encoder.writeData(3, "12");
    auto sections = magneticSections(encoder);
    // Tracks 1 and 3 hold text and track 2 holds none, so the header section (id 9) is followed by
    // one id-10 section per written track, in track order.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].id, 9u);
    EXPECT_EQ(sections[0].length, 24u);
    EXPECT_EQ(sections[0].payload,
              (Bytes{18, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // ISO at density 75, 5-bit characters, offset Zero: "1" packs into 00 00 40 00.
    EXPECT_EQ(sections[1].id, 10u);
    EXPECT_EQ(sections[1].length, 8u);
    EXPECT_EQ(sections[1].payload, (Bytes{1, 0, 75, 0, 0x00, 0x00, 0x40, 0x00}));
    EXPECT_EQ(sections[2].id, 10u);
    // Each track section starts with its track number as a 16-bit little-endian word, here 3.
    EXPECT_EQ(readU16LE(sections[2].payload.data()), 3);
    EXPECT_EQ(sections[2].length, sections[2].payload.size());
}

TEST(MagneticSections, JisOnTrackTwoSendsTrackTwoOnly) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(magneticSnapshot("JIS", 300));
    encoder.writeData(1, "ABC");
    encoder.writeData(2, "12");
    auto sections = magneticSections(encoder);
    // With track 2 in JIS mode, only track 2 is sent, although track 1 was written too.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(readU16LE(sections[0].payload.data() + 8), 1);  // coercivity 300
    EXPECT_EQ(readU16LE(sections[0].payload.data() + 14), 2); // both tracks hold text
    EXPECT_EQ(readU16LE(sections[1].payload.data()), 2);
    // 4 leading bytes (track number and density) followed by 80 coded bytes.
    EXPECT_EQ(sections[1].length, 4u + 80u);
}

TEST(MagneticSections, NothingWithoutDataAndOnlyTheHeaderForEmptyTexts) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(magneticSnapshot("ISO", 2750));
    // With no writeData call at all, not even the header reaches the stream.
    EXPECT_TRUE(magneticSections(encoder).empty());
    encoder.writeData(1, "");
    auto sections = magneticSections(encoder);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, 9u);
    // An empty text still gets the header, with coercivity 2750 coded as 0 and no track counted as
    // holding text.
    EXPECT_EQ(readU16LE(sections[0].payload.data() + 8), 0);
    EXPECT_EQ(readU16LE(sections[0].payload.data() + 14), 0);
}

TEST(MagneticSections, AnUnencodableTrackSendsNothingOfTheCard) {
    SnapshotBuilder builder;
    for (int track = 1; track <= 3; ++track) {
        MagneticTrackSettings settings;
        if (track == 3) {
            // A size of 6 on track 3 makes its text fail with ERROR_RANGE below.
            settings.size = 6;
        }
        addMagneticTrackSettings(builder, track, settings);
    }
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(builder.build());
    encoder.writeData(1, "1");
    encoder.writeData(3, "1");
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        try {
            packet.sendMagEncodeSection(&encoder);
            FAIL() << "no exception";
        } catch (const RdfException& e) {
            EXPECT_EQ(e.getErrorCode(), ERROR_RANGE.code);
        }
        packet.flushMessageSystem(false);
    }
    // The error comes after track 1 was accepted, yet no byte of the card, header included, is
    // left to write at the flush.
    EXPECT_TRUE(out.bytes().empty());
}
