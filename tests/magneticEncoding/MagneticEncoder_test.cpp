// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "MagneticEncoder.h"
#include "MagneticSettings.h"
#include "RdfException.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Packs a written-out bit stream (first bit first; blanks ignored) the way the stripe data is
// packed: stream bit k is bit k mod 8 of byte k / 8.
Bytes packBits(const std::string& bits) {
    Bytes bytes;
    int k = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') {
            continue;
        }
        // A new byte starts every 8 bits, and the unused high bits of a last partial byte stay 0.
        // For example, "10000" packs to 0x01.
        if (k % 8 == 0) {
            bytes.push_back(0);
        }
        if (c == '1') {
            bytes.back() = static_cast<uint8_t>(bytes.back() | (1u << (k % 8)));
        }
        ++k;
    }
    return bytes;
}

std::string zeros(int count) {
    return std::string(static_cast<size_t>(count), '0');
}

struct Card {
    boost::shared_ptr<Properties> props;
    std::string log;
};

// One card whose tracks use the given settings; coercivity and shift mode set as given.
Card cardWith(const std::vector<MagneticTrackSettings>& tracks, unsigned coercivity = 300,
              bool shiftDataLeft = false) {
    // Tracks not listed get default MagneticTrackSettings, so all three tracks are always set in
    // the snapshot.
    SnapshotBuilder builder;
    builder.set(EnumCategory::MagneticEncoding, EnumProperty::Coercivity, coercivity)
        .set(EnumCategory::MagneticEncoding, EnumProperty::ShiftDataLeft, shiftDataLeft);
    for (size_t i = 0; i < 3; ++i) {
        addMagneticTrackSettings(builder, static_cast<int>(i) + 1,
                                 i < tracks.size() ? tracks[i] : MagneticTrackSettings());
    }
    return Card{builder.build(), ""};
}

// `length` counts 4 bytes beyond the track data; `bytes` holds only the data part. `error` stays 0
// unless getTrackData throws.
struct Encoded {
    int length = 0; // getTrackData's result
    SMagTrackData record{};
    Bytes bytes;
    std::string log;
    uint32_t error = 0;
};

Encoded encodeOne(const MagneticTrackSettings& settings, const std::string& text,
                  bool shiftDataLeft = false) {
    // Each call uses a fresh encoder and writes its text to track 1 only.
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(cardWith({settings}, 300, shiftDataLeft).props);
    encoder.writeData(1, text.c_str());
    Encoded result;
    // Filling the record with 0xEE makes untouched bytes visible. HandDerivedVectors then requires
    // every byte after the data to be 0.
    memset(&result.record, 0xEE, sizeof(result.record));
    // The capture starts after setup, so `log` holds only what getTrackData writes.
    StderrCapture capture;
    capture.allowErrors(); // the caller checks the log
    try {
        result.length = encoder.getTrackData(1, &result.record);
    } catch (const RdfException& e) {
        result.error = e.getErrorCode();
    }
    result.log = capture.text();
    // A length of 4 or less leaves `bytes` empty.
    if (result.length > 4) {
        result.bytes.assign(result.record.data, result.record.data + result.length - 4);
    }
    return result;
}

// `mode` keeps the MagneticTrackSettings default; the custom-even-parity case overrides it.
MagneticTrackSettings iso(unsigned density, unsigned size, const char* lrc, const char* parity,
                          const char* offset = "Zero") {
    MagneticTrackSettings s;
    s.density = density;
    s.size = size;
    s.lrc = lrc;
    s.parity = parity;
    s.offset = offset;
    return s;
}

// `density` defaults to 210, and the offset is "Null", so the text is read as hex pairs.
MagneticTrackSettings raw(unsigned size, bool reverse, bool leadingZeros = false,
                          unsigned density = 210) {
    MagneticTrackSettings s;
    s.mode = "Raw";
    s.size = size;
    s.offset = "Null";
    s.reverseBitOrder = reverse;
    s.addLeadingZeros = leadingZeros;
    s.density = density;
    return s;
}

// JIS tracks keep the default density.
MagneticTrackSettings jis(unsigned size, const char* lrc, const char* parity) {
    MagneticTrackSettings s;
    s.mode = "JIS";
    s.size = size;
    s.lrc = lrc;
    s.parity = parity;
    s.offset = "Null";
    return s;
}

} // namespace

TEST(MagneticEncoderTest, HandDerivedVectors) {
    struct Case {
        const char* name;
        MagneticTrackSettings settings;
        std::string text;
        Bytes expected;
    };
    const Case cases[] = {
        // ';' '1' '?' less '0' are 11, 1, 15; LRC 0xFF^11^1^15 = 0xFA; odd parity gives 11, 1,
        // 31 and 0xFA; 22 zero bits, then 5 bits of each, least significant first.
        {"iso-lrc-parity", iso(75, 5, "Odd", "Odd"), ";1?", {0x00, 0x00, 0xC0, 0x0A, 0x5F, 0x03}},
        {"iso-plain", iso(75, 5, "None", "None"), "1", {0x00, 0x00, 0x40, 0x00}},
        // Density 128: 40 zero bits, the character, 32 zero bits.
        {"iso-128", iso(128, 5, "None", "None"), "1", packBits(zeros(40) + "10000" + zeros(32))},
        // 'A' less 32 is 33 = 0100001; even parity over the low 6 bits clears bit 6.
        {"custom-even-parity",
         [] {
             MagneticTrackSettings s = iso(210, 7, "None", "Even", "Space");
             s.mode = "Custom";
             return s;
         }(),
         "A", packBits(zeros(62) + "1000010")},
        // Even LRC starts from 0: 0 ^ 2 ^ 3 = 1; odd parity sets bit 4 of 3 only.
        {"iso-even-lrc", iso(75, 5, "Even", "Odd"), "23",
         packBits(zeros(22) + "01000" + "11001" + "10000")},
        // Offset Zero turns digits into their values: 0 and 9 (01001, least significant first).
        {"iso-digits", iso(75, 5, "None", "None"), "09", packBits(zeros(22) + "00000" + "10010")},
        // 7-bit characters less 32: '%' 5 and 'A' 33 gain their parity bit (0x45, 0x61); the LRC
        // 0xFF ^ 5 ^ 33 = 0xDB already has an odd count in its low 7 bits.
        {"iso-7-bit", iso(210, 7, "Odd", "Odd", "Space"), "%A",
         packBits(zeros(62) + "1010001" + "1000011" + "1101101")},
        // Raw LRC over the values 1 and 2, most significant bit first.
        {"raw-lrc",
         [] {
             MagneticTrackSettings s = raw(8, false);
             s.lrc = "Even";
             return s;
         }(),
         "0102",
         packBits("00000001"
                  "00000010"
                  "00000011")},
        {"raw-4-bit", raw(4, false), "0A0B",
         packBits("1010"
                  "1011")},
        {"raw-4-bit-reversed", raw(4, true), "0A0B",
         packBits("0101"
                  "1101")},
        {"raw-msb-first", raw(8, false), "0A", {0x50}},
        {"raw-lsb-first", raw(8, true), "0A", {0x0A}},
        {"raw-unpaired-last-dropped", raw(8, false), "0A1", {0x50}},
        {"raw-sign-and-blank", raw(8, false), "-1 7",
         packBits("11111111"
                  "00000111")},
        {"raw-leading-zeros-75", raw(8, false, true, 75), "FF", {0x00, 0x00, 0xC0, 0x3F}},
        {"raw-leading-zeros-200", raw(8, false, true, 200), "FF", packBits(zeros(62) + "11111111")},
        // JIS: 64 zero bits, then pads, LRC (0 ^ 'A' ^ 'B' ^ 0x7F = 0x7C), end sentinel, data
        // in reverse order and the start sentinel, each most significant bit first.
        {"jis-8-even-lrc", jis(8, "Even", "None"), "AB",
         [] {
             Bytes b(75, 0);
             for (uint8_t v : {0x3E, 0xFE, 0x42, 0x82, 0xFE}) {
                 b.push_back(v);
             }
             return b;
         }()},
        {"jis-7", jis(7, "None", "None"), "A",
         packBits(zeros(64) + zeros(79 * 7) + "1111111" + "1000001" + "1111111" + "00")},
    };
    for (const Case& c : cases) {
        Encoded e = encodeOne(c.settings, c.text);
        EXPECT_EQ(e.error, 0u) << c.name;
        EXPECT_EQ(e.bytes, c.expected) << c.name;
        EXPECT_EQ(e.length, static_cast<int>(c.expected.size()) + 4) << c.name;
        EXPECT_EQ(e.record.bitDensity, c.settings.density) << c.name;
        // Every byte after the data up to kDataSize must be 0, although the record was prefilled
        // with 0xEE.
        for (int i = e.length - 4; i < SMagTrackData::kDataSize; ++i) {
            ASSERT_EQ(e.record.data[i], 0) << c.name << " byte " << i;
        }
    }
}

TEST(MagneticEncoderTest, IsoLengthFollowsTheCharacterCount) {
    for (int count : {1, 2, 7, 10, 33}) {
        Encoded e =
            encodeOne(iso(75, 5, "None", "None"), std::string(static_cast<size_t>(count), '5'));
        // At density 75 there are 22 leading zero bits, then 5 bits per character, rounded up to
        // whole bytes. Two characters, for example, give (22 + 10 + 7) / 8 = 4 bytes.
        EXPECT_EQ(e.bytes.size(), static_cast<size_t>((22 + 5 * count + 7) / 8)) << count;
        // The 22 leading bits are the first two bytes and the low 6 bits of the third.
        EXPECT_EQ(e.bytes[0] | e.bytes[1] | (e.bytes[2] & 0x3F), 0) << count;
    }
}

TEST(MagneticEncoderTest, JisAlwaysFillsEightyBytes) {
    for (unsigned size : {5u, 6u, 7u, 8u}) {
        // For each size tried, the data is 80 bytes and starts with 64 zero bits.
        Encoded e = encodeOne(jis(size, "Odd", "Odd"), "12345");
        EXPECT_EQ(e.bytes.size(), 80u) << size;
        EXPECT_EQ(Bytes(e.bytes.begin(), e.bytes.begin() + 8), Bytes(8, 0)) << size;
    }
}

TEST(MagneticEncoderTest, ShiftDataLeftPrependsZeroBytes) {
    // 35 characters of 5 bits after 62 zero bits pack into 30 bytes; the shift asks for
    // (210 * 1011 / 300 - 62) / 8 = 80 bytes.
    std::string text(35, '7');
    Encoded plain = encodeOne(iso(210, 5, "None", "None"), text);
    ASSERT_EQ(plain.bytes.size(), 30u);
    Encoded shifted = encodeOne(iso(210, 5, "None", "None"), text, true);
    ASSERT_EQ(shifted.bytes.size(), 80u);
    // The 50 added zero bytes come first, and the unshifted 30 bytes follow at the end.
    EXPECT_EQ(Bytes(shifted.bytes.begin(), shifted.bytes.begin() + 50), Bytes(50, 0));
    EXPECT_EQ(Bytes(shifted.bytes.begin() + 50, shifted.bytes.end()), plain.bytes);

    // Nothing to add when the data is already longer than the shift.
    Encoded longer = encodeOne(iso(75, 5, "None", "None"), std::string(150, '7'), true);
    Encoded longerPlain = encodeOne(iso(75, 5, "None", "None"), std::string(150, '7'));
    EXPECT_EQ(longer.bytes, longerPlain.bytes);
}

TEST(MagneticEncoderTest, ShiftBeyondTheModeLimitIsCutWithAWarning) {
    // Density 5000 makes the shift exceed the raw mode's limit, so the data is cut to 254 bytes.
    // The log prints 254 in hex as fe, and the single byte 0x01, packed most significant bit
    // first, ends the data as 0x80.
    MagneticTrackSettings s = raw(8, false, false, 5000);
    Encoded e = encodeOne(s, "01", true);
    EXPECT_EQ(e.bytes.size(), 254u);
    EXPECT_EQ(e.bytes.back(), 0x80);
    EXPECT_EQ(e.log, "CRIT: Track::encodeData, Left Shift Mode truncated, fe\n");
}

TEST(MagneticEncoderTest, OverlongDataIsCutAtTheCapacityWithAWarning) {
    // Density 210, 5-bit characters, LRC: 190 positions, 189 of them data.
    Encoded cut = encodeOne(iso(210, 5, "Odd", "Odd"), std::string(200, '3'));
    EXPECT_EQ(cut.error, 0u);
    EXPECT_EQ(cut.bytes.size(), static_cast<size_t>((62 + 190 * 5 + 7) / 8));
    EXPECT_EQ(cut.log, "CRIT: Track::encodeData, possible truncation of user data, be\n");
    // Text of exactly 189 characters fills the capacity and also gets the warning. Only 188
    // characters encode without a log line.
    Encoded exact = encodeOne(iso(210, 5, "Odd", "Odd"), std::string(189, '3'));
    EXPECT_EQ(exact.bytes, cut.bytes);
    EXPECT_EQ(exact.log, cut.log);
    Encoded fits = encodeOne(iso(210, 5, "Odd", "Odd"), std::string(188, '3'));
    EXPECT_EQ(fits.log, "");
}

TEST(MagneticEncoderTest, BadSettingsFailWithRangeErrorAndTheirLogLine) {
    struct Case {
        const char* name;
        MagneticTrackSettings settings;
        const char* log;
    };
    MagneticTrackSettings unknownMode = iso(75, 5, "None", "None");
    unknownMode.mode = "Foo";
    // The log prints the rejected value in hex: 12c for density 300, 4a for 74 and 20 for size 32.
    // ISO accepts sizes 5 and 7 and densities from 75 to 210 elsewhere in these tests.
    const Case cases[] = {
        {"iso-size-6", iso(75, 6, "None", "None"), "CRIT: Invalid character width in bits, 6\n"},
        {"iso-density-300", iso(300, 5, "None", "None"), "CRIT: Invalid Density, 12c\n"},
        {"iso-density-74", iso(74, 5, "None", "None"), "CRIT: Invalid Density, 4a\n"},
        {"jis-size-0", jis(0, "None", "None"), "CRIT: Invalid character width in bits, 0\n"},
        {"jis-size-9", jis(9, "None", "None"), "CRIT: Invalid character width in bits, 9\n"},
        {"raw-size-0", raw(0, false), "CRIT: Invalid character width in bits, 0\n"},
        {"raw-size-32", raw(32, false), "CRIT: Invalid character width in bits, 20\n"},
        {"unknown-mode", unknownMode, "CRIT: Track::encodeData, Invalid local encode mode, 25\n"},
    };
    for (const Case& c : cases) {
        Encoded e = encodeOne(c.settings, "0123");
        // Every bad setting gives the same range error code, 0xE0000031.
        EXPECT_EQ(e.error, ERROR_RANGE.code) << c.name;
        EXPECT_EQ(e.error, 0xE0000031u) << c.name;
        EXPECT_EQ(e.log, c.log) << c.name;
    }
}

TEST(MagneticEncoderTest, NarrowCharactersStayInsideTheWorkArea) {
    // 4-bit raw characters could ask for 508 positions: 256 values fill the work area.
    std::string digits;
    for (int i = 0; i < 512; ++i) {
        digits += "0123456789ABCDEF"[i % 16];
    }
    Encoded raw4 = encodeOne(raw(4, false), digits);
    EXPECT_EQ(raw4.error, 0u);
    // 256 values of 4 bits are 1024 bits, or 128 bytes, and the log reports 256 as 100.
    EXPECT_EQ(raw4.bytes.size(), 128u);
    EXPECT_EQ(raw4.log, "CRIT: Track::encodeData, possible truncation of user data, 100\n");

    // 1-bit JIS characters: 576 positions asked, 256 used.
    Encoded jis1 = encodeOne(jis(1, "None", "None"), "1");
    EXPECT_EQ(jis1.error, 0u);
    // This is 64 leading zero bits plus the 256 used positions of 1 bit each, 40 bytes in all.
    EXPECT_EQ(jis1.bytes.size(), static_cast<size_t>((64 + 256) / 8));
    EXPECT_EQ(jis1.log, "CRIT: Track::encodeData, invalid bit count, 1\n"
                        "CRIT: Track::encodeData, too many output characters, 240\n");
}

TEST(MagneticEncoderTest, TrackTextIsNeverLogged) {
    const std::string secret = "4111111111111111";
    // The 200 nines overflow the capacity, so a truncation line is logged; neither the text nor a
    // run of its digits may appear in it. The size-6 track is refused with its own log line.
    Encoded e = encodeOne(iso(210, 5, "Odd", "Odd"), std::string(200, '9') + secret);
    EXPECT_EQ(e.log.find(secret), std::string::npos);
    EXPECT_EQ(e.log.find("999"), std::string::npos);
    Encoded refused = encodeOne(iso(210, 6, "Odd", "Odd"), secret);
    EXPECT_EQ(refused.log.find(secret), std::string::npos);
}

TEST(MagneticEncoderTest, CoercivityCodes) {
    struct Case {
        unsigned oersted;
        int code;
    };
    // 300, 600 and 4000 map to codes 1, 2 and 3; any other value gives 0.
    static const Case cases[] = {{300, 1}, {600, 2}, {4000, 3}, {2750, 0}, {0, 0}};
    for (const Case& c : cases) {
        MagneticEncoder encoder;
        encoder.initMagEncodingProperties(cardWith({}, c.oersted).props);
        EXPECT_EQ(encoder.getConvertedCoercivity(), c.code) << c.oersted;
    }
}

TEST(MagneticEncoderTest, UnreadableCardSettingsFallBackWithALineEach) {
    SnapshotBuilder builder;
    for (int t = 1; t <= 3; ++t) {
        addMagneticTrackSettings(builder, t, MagneticTrackSettings());
    }
    MagneticEncoder encoder;
    StderrCapture capture;
    capture.allowErrors();
    encoder.initMagEncodingProperties(builder.build());
    // Each missing card setting logs one line with code e2000001, and the coercivity code falls
    // back to 0.
    EXPECT_EQ(capture.text(),
              "CRIT: Error retrieving property: magEncoding.getCoercivity, code: e2000001\n"
              "CRIT: Error retrieving property: magEncoding.getShiftDataLeft, code: e2000001\n");
    EXPECT_EQ(encoder.getConvertedCoercivity(), 0);
}

TEST(MagneticEncoderTest, TrackCountsAndJisOnTrackTwo) {
    MagneticTrackSettings jisTrack = jis(7, "None", "None");
    struct Case {
        std::vector<MagneticTrackSettings> tracks;
        int trackCount;
    };
    // getTrackCount drops to 1 only when track 2 is JIS; JIS on tracks 1 and 3 leaves it at 3. In
    // every case the two written tracks count as non-empty.
    const Case cases[] = {
        {{MagneticTrackSettings(), MagneticTrackSettings(), MagneticTrackSettings()}, 3},
        {{MagneticTrackSettings(), jisTrack, MagneticTrackSettings()}, 1},
        {{jisTrack, MagneticTrackSettings(), jisTrack}, 3},
    };
    for (const Case& c : cases) {
        MagneticEncoder encoder;
        encoder.initMagEncodingProperties(cardWith(c.tracks).props);
        EXPECT_EQ(encoder.getTrackCount(), c.trackCount);
        encoder.writeData(1, "1");
        encoder.writeData(3, "3");
        EXPECT_EQ(encoder.getNonEmptyTrackCount(), 2);
    }
}

TEST(MagneticEncoderTest, WritingCollectsTextPerTrack) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(
        cardWith({iso(75, 5, "None", "None"), iso(75, 5, "None", "None")}).props);
    EXPECT_FALSE(encoder.anyDataWritten());
    // An empty write sets anyDataWritten but leaves the track empty.
    encoder.writeData(2, "");
    EXPECT_TRUE(encoder.anyDataWritten());
    EXPECT_EQ(encoder.getNonEmptyTrackCount(), 0);
    SMagTrackData record;
    memset(&record, 0x5A, sizeof(record));
    // Reading an empty track returns 0 and leaves the record as it was, still 0x5A throughout.
    EXPECT_EQ(encoder.getTrackData(2, &record), 0);
    EXPECT_EQ(record.data[0], 0x5A);
    EXPECT_EQ(record.bitDensity, 0x5A5A);

    // Texts of one track are concatenated: "1" then "1" encodes like "11".
    encoder.writeData(1, "1");
    encoder.writeData(1, "1");
    Encoded together = encodeOne(iso(75, 5, "None", "None"), "11");
    // The length and bytes must match encoding "11" in one piece.
    EXPECT_EQ(encoder.getTrackData(1, &record), together.length);
    EXPECT_EQ(Bytes(record.data, record.data + together.length - 4), together.bytes);

    // After clearData, both anyDataWritten and the non-empty count go back to their starting
    // state.
    encoder.clearData();
    EXPECT_FALSE(encoder.anyDataWritten());
    EXPECT_EQ(encoder.getNonEmptyTrackCount(), 0);
}

TEST(MagneticEncoderTest, FullTrackKeepsItsTextAndTheWrittenFlag) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(cardWith({}).props);
    std::string full(512, '1');
    encoder.writeData(3, full.c_str());
    encoder.clearData();
    StderrCapture capture;
    // No allowErrors here: the refused 513-character write must throw without logging anything.
    try {
        encoder.writeData(3, (full + "2").c_str());
        ADD_FAILURE() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_INVALID_ARGUMENT.code);
    }
    EXPECT_EQ(capture.text(), "");
    // After the refused write, no data counts as written, yet track 3 still counts as non-empty.
    EXPECT_FALSE(encoder.anyDataWritten());
    EXPECT_EQ(encoder.getNonEmptyTrackCount(), 1);
}

TEST(MagneticEncoderTest, TrackNumbersOutsideOneToThreeAreRefused) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(cardWith({}).props);
    SMagTrackData record{};
    for (int track : {0, 4, -1}) {
        StderrCapture capture;
        capture.allowErrors();
        try {
            encoder.writeData(track, "1");
            ADD_FAILURE() << track;
        } catch (const RdfException& e) {
            EXPECT_EQ(e.getErrorCode(), ERROR_INVALID_ARGUMENT.code);
        }
        EXPECT_THROW(encoder.getTrackData(track, &record), RdfException);
        std::string line = "CRIT: Track Count out of range = " + std::to_string(track) + "\n";
        // writeData and getTrackData each log one range line for the refused track number.
        EXPECT_EQ(capture.text(), line + line);
    }
    EXPECT_FALSE(encoder.anyDataWritten());
}

TEST(MagneticEncoderTest, EncodeCardPreparesEveryRecordFirst) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(
        cardWith(
            {iso(75, 5, "None", "None"), iso(75, 5, "None", "None"), iso(75, 5, "None", "None")},
            600)
            .props);
    encoder.writeData(1, "1");
    encoder.writeData(3, "234");
    MagneticCardData card;
    encoder.encodeCard(card);
    // Coercivity 600 gives code 2. Only the written tracks 1 and 3 get records, in track order.
    EXPECT_EQ(card.coercivityCode, 2);
    EXPECT_EQ(card.nonEmptyTrackCount, 2);
    ASSERT_EQ(card.recordCount, 2);
    EXPECT_EQ(card.records[0].trackNumber, 1);
    // Each sectionLength equals getTrackData's length. "1" gives 4 data bytes + 4 = 8, and "234"
    // gives (22 + 15 + 7) / 8 = 5 bytes + 4 = 9.
    EXPECT_EQ(card.records[0].sectionLength, 8);
    EXPECT_EQ(card.records[1].trackNumber, 3);
    EXPECT_EQ(card.records[1].sectionLength, 9);

    // A track that cannot be encoded fails the whole card before anything is handed out.
    MagneticEncoder bad;
    // Track 3 has the invalid ISO size 6, so encoding it throws, and encodeCard throws with it.
    bad.initMagEncodingProperties(cardWith({iso(75, 5, "None", "None"), iso(75, 5, "None", "None"),
                                            iso(75, 6, "None", "None")})
                                      .props);
    bad.writeData(1, "1");
    bad.writeData(3, "1");
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_THROW(bad.encodeCard(card), RdfException);
    // stop ends the capture so the range error's log line is not checked.
    capture.stop();
}

TEST(MagneticEncoderTest, JisTrackTwoIsTheOnlyRecord) {
    MagneticEncoder encoder;
    encoder.initMagEncodingProperties(
        cardWith({iso(75, 5, "None", "None"), jis(7, "None", "None")}).props);
    encoder.writeData(1, "1");
    encoder.writeData(2, "A");
    MagneticCardData card;
    encoder.encodeCard(card);
    EXPECT_EQ(card.nonEmptyTrackCount, 2);
    // With JIS on track 2, its record is the only one, although track 1 also holds text and both
    // count as non-empty.
    ASSERT_EQ(card.recordCount, 1);
    EXPECT_EQ(card.records[0].trackNumber, 2);
    // 84 is the 80 JIS data bytes plus 4.
    EXPECT_EQ(card.records[0].sectionLength, 84);
}
