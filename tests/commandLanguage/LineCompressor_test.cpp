// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "LineCompressor.h"
#include "PanelRecordWalk.h"
#include "PanelStreamDecoder.h"

using Bytes = std::vector<uint8_t>;

namespace {

// A raw line in a working buffer, coded in place; returns the coded bytes (from offset 2).
Bytes codeInPlace(const LineCompressor& compressor, const Bytes& raw, int* recordLength = nullptr) {
    // The buffer starts zeroed, so the bytes after a short raw line are zeros. The raw line goes
    // at getRawLineOffset, where the coder reads it, and coding overwrites the same buffer from
    // offset 0.
    Bytes buffer(static_cast<size_t>(compressor.getBufferSize()), 0);
    if (!raw.empty()) {
        std::memcpy(buffer.data() + compressor.getRawLineOffset(), raw.data(), raw.size());
    }
    // The returned length counts the two leading bytes: the 0xA2 marker and a repeat count of 0
    // for a single line. The coded bytes therefore number length minus 2.
    const int length = compressor.compressPLineHorizontal(buffer.data());
    EXPECT_EQ(buffer[0], 0xA2);
    EXPECT_EQ(buffer[1], 0);
    if (recordLength) {
        *recordLength = length;
    }
    return Bytes(buffer.begin() + 2, buffer.begin() + length);
}

// Bytes with no two equal neighbours, none equal to `avoid`.
Bytes distinctNeighbours(size_t count, uint8_t avoid = 0xFF) {
    // Counts 1, 2, 3 and so on, skipping `avoid`. After 255 it wraps to 0, so long sequences
    // repeat values but never put two equal bytes side by side.
    Bytes bytes;
    uint8_t value = 0;
    while (bytes.size() < count) {
        value = static_cast<uint8_t>(value + 1);
        if (value != avoid) {
            bytes.push_back(value);
        }
    }
    return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes tail(const Bytes& bytes, size_t count) {
    return Bytes(bytes.end() - static_cast<long>(count), bytes.end());
}

// The coding rules applied byte by byte, as the reference for the coder.
Bytes referenceCode(const Bytes& raw) {
    Bytes out;
    size_t control = 0;
    int literal = 0;
    // Writes the group's count into the control slot that addLiteral reserved, so a full group of
    // 128 gets 255.
    const auto closeLiteral = [&] {
        if (literal > 0) {
            out[control] = static_cast<uint8_t>(127 + literal);
        }
        literal = 0;
    };
    const auto addLiteral = [&](uint8_t value) {
        if (literal == 0) {
            control = out.size();
            out.push_back(0);
        }
        out.push_back(value);
        if (++literal == 128) {
            closeLiteral();
        }
    };
    size_t position = 0;
    while (position < raw.size()) {
        const uint8_t value = raw[position];
        size_t run = 1;
        while (position + run < raw.size() && raw[position + run] == value) {
            ++run;
        }
        position += run;
        // Single bytes and pairs go to literals, so 'A','A','B' becomes one group of three with
        // control byte 130.
        if (run < 3) {
            for (size_t i = 0; i < run; ++i) {
                addLiteral(value);
            }
            continue;
        }
        closeLiteral();
        while (run > 128) {
            out.push_back(127);
            out.push_back(value);
            run -= 128;
        }
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(run - 1));
            out.push_back(value);
        } else {
            for (size_t i = 0; i < run; ++i) {
                addLiteral(value);
            }
        }
    }
    closeLiteral();
    return out;
}

struct TailCase {
    const char* name;
    size_t runLength;
    Bytes expectedEnd;
};

} // namespace

TEST(LineCompressor, BufferLayoutFollowsTheResolution) {
    LineCompressor low(300), high(600), other(400);
    EXPECT_EQ(low.getRawLineSize(), 768);
    EXPECT_EQ(low.getRawLineOffset(), 8);
    EXPECT_EQ(low.getBufferSize(), 1554);
    EXPECT_EQ(high.getRawLineSize(), 1536);
    EXPECT_EQ(high.getRawLineOffset(), 14);
    EXPECT_EQ(high.getBufferSize(), 3102);
    // 400 dpi uses the same 768-byte raw line as 300.
    EXPECT_EQ(other.getRawLineSize(), 768);
}

TEST(LineCompressor, EqualBytesCodeAsFullRuns) {
    LineCompressor compressor(300);
    int length = 0;
    Bytes coded = codeInPlace(compressor, Bytes(768, 0x5A), &length);
    // 768 = 6 × 128, so the line codes as six full runs of (127, 0x5A). With the 2 leading bytes
    // the record is 14 long.
    EXPECT_EQ(length, 14);
    Bytes expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back(127);
        expected.push_back(0x5A);
    }
    EXPECT_EQ(coded, expected);
}

TEST(LineCompressor, DistinctNeighboursCodeAsFullLiteralGroups) {
    LineCompressor compressor(300);
    const Bytes raw = distinctNeighbours(768);
    int length = 0;
    Bytes coded = codeInPlace(compressor, raw, &length);
    // Six groups of 128 literals, each headed by 255, make 6 × 129 = 774 coded bytes, plus 2
    // leading bytes: 776.
    ASSERT_EQ(length, 776);
    for (int group = 0; group < 6; ++group) {
        EXPECT_EQ(coded[group * 129], 255) << group;
        EXPECT_TRUE(std::equal(raw.begin() + group * 128, raw.begin() + (group + 1) * 128,
                               coded.begin() + group * 129 + 1));
    }
}

TEST(LineCompressor, PairsJoinLiteralsAndTriplesAreRuns) {
    LineCompressor compressor(300);
    Bytes raw = {'A', 'A', 'B', 'C', 'C', 'C', 'D'};
    raw.resize(768, 'D');
    Bytes coded = codeInPlace(compressor, raw);
    // 'A','A','B' form one literal group of 3 (127 + 3 = 130), and 'C','C','C' is a run of 3 coded
    // as 2,'C'.
    const Bytes head = {130, 'A', 'A', 'B', 2, 'C'};
    ASSERT_GE(coded.size(), head.size());
    EXPECT_EQ(Bytes(coded.begin(), coded.begin() + 6), head);
}

TEST(LineCompressor, TailRunsAcrossTheRunLimit) {
    // 129 equal bytes give a full run (127,'b') and a leftover literal group of one (128,'b'). 130
    // leaves a pair as a group (129,'b','b'). 131 leaves a run of 3 (2,'b'). The leading bytes
    // avoid 'b', so the tail run starts exactly where they end.
    const TailCase cases[] = {
        {"129", 129, {127, 'b', 128, 'b'}},
        {"130", 130, {127, 'b', 129, 'b', 'b'}},
        {"131", 131, {127, 'b', 2, 'b'}},
        {"128", 128, {127, 'b'}},
        {"3", 3, {2, 'b'}},
        {"256", 256, {127, 'b', 127, 'b'}},
        {"257", 257, {127, 'b', 127, 'b', 128, 'b'}},
    };
    LineCompressor compressor(300);
    for (const TailCase& c : cases) {
        const Bytes raw =
            concat(distinctNeighbours(768 - c.runLength, 'b'), Bytes(c.runLength, 'b'));
        Bytes coded = codeInPlace(compressor, raw);
        EXPECT_EQ(tail(coded, c.expectedEnd.size()), c.expectedEnd) << c.name;
    }
}

TEST(LineCompressor, ShortTailsCloseTheLiteralGroup) {
    LineCompressor compressor(300);
    // 766 equal bytes then a pair: the pair is a literal group of 2.
    Bytes raw = concat(Bytes(766, 'a'), Bytes(2, 'b'));
    Bytes coded = codeInPlace(compressor, raw);
    EXPECT_EQ(tail(coded, 3), (Bytes{129, 'b', 'b'}));
    // A literal group that fills 128 bytes closes at once, even mid-pair.
    const Bytes literals = distinctNeighbours(127, 'p');
    raw = concat(concat(literals, Bytes(2, 'p')), Bytes(639, 'z'));
    coded = codeInPlace(compressor, raw);
    // The 127 literals plus the first 'p' fill a group of 128: control 255 at index 0 and 'p' at
    // index 128. The second 'p' starts a group of one (128,'p'). The 639 'z' bytes are 4 × 128 +
    // 127, which gives five runs.
    ASSERT_EQ(coded.size(), 1 + 128 + 2 + 2 * 5);
    EXPECT_EQ(coded[0], 255);
    EXPECT_EQ(coded[128], 'p');
    EXPECT_EQ(Bytes(coded.begin() + 129, coded.begin() + 133), (Bytes{128, 'p', 127, 'z'}));
}

TEST(LineCompressor, InPlaceCodingDecodesToTheRawLine) {
    std::mt19937 random(7);
    for (unsigned resolution : {300u, 600u}) {
        LineCompressor compressor(resolution);
        for (int trial = 0; trial < 2000; ++trial) {
            // Mixtures of runs and literals of every length, including many short groups.
            Bytes raw;
            while (raw.size() < static_cast<size_t>(compressor.getRawLineSize())) {
                const int kind = static_cast<int>(random() % 5);
                // Kind 0 gives runs up to 300, which cross the 128 limit. Kinds 3 and 4 draw from
                // only three values, so short runs of equal neighbours occur often.
                const size_t length = 1 + random() % (kind == 0 ? 300 : kind == 4 ? 20 : 4);
                const uint8_t value = static_cast<uint8_t>(random() % (kind >= 3 ? 3 : 256));
                raw.insert(raw.end(), length, value);
            }
            raw.resize(static_cast<size_t>(compressor.getRawLineSize()));
            Bytes coded = codeInPlace(compressor, raw);
            // Sized for one control byte per 128 literals, plus slack.
            Bytes separate(raw.size() + raw.size() / 128 + 2);
            const int codedLength =
                codeRawLine(raw.data(), static_cast<int>(raw.size()), separate.data());
            separate.resize(static_cast<size_t>(codedLength));
            // In-place coding must equal coding into a separate buffer, and both must equal the
            // reference rules. Decoding must give back the raw line while consuming exactly the
            // coded bytes.
            ASSERT_EQ(coded, separate) << "trial " << trial;
            ASSERT_EQ(coded, referenceCode(raw)) << "trial " << trial;
            size_t consumed = 0;
            ASSERT_EQ(cmdstream::decodeLine(coded.data(), coded.size(), raw.size(), &consumed),
                      raw);
            ASSERT_EQ(consumed, coded.size());
        }
    }
}

TEST(LineCompressor, VerticalComparisonIgnoresMarkerAndRepeatCount) {
    const unsigned char a[] = {0xA2, 4, 1, 2, 3};
    const unsigned char b[] = {0xA2, 0, 1, 2, 3};
    const unsigned char c[] = {0xA2, 0, 1, 2, 4};
    // Bytes 0 and 1, the marker and the repeat count, are skipped. a and b differ only at index 1
    // and compare equal. a and c differ at index 4, which a length of 4 leaves out.
    EXPECT_EQ(LineCompressor::compressPLineVertical(a, b, 5), 1);
    EXPECT_EQ(LineCompressor::compressPLineVertical(a, c, 5), 0);
    EXPECT_EQ(LineCompressor::compressPLineVertical(a, c, 4), 1);
}

namespace {

// Panel lines held in memory, read as through a panel's cursor.
class VectorLineSource : public PanelLineSource {
public:
    explicit VectorLineSource(std::vector<Bytes> lines) : mLines(std::move(lines)) {}
    // rewind moves the cursor to a line index. nextLine then copies lines from there in order, and
    // once the lines run out it sets done and returns 0.
    void rewind(int line) override { mCursor = static_cast<size_t>(line); }
    int nextLine(unsigned char* buffer, int size, bool* done) override {
        if (mCursor >= mLines.size()) {
            *done = true;
            return 0;
        }
        const Bytes& line = mLines[mCursor++];
        // A line longer than the buffer it is copied into is reported as a test failure.
        EXPECT_LE(line.size(), static_cast<size_t>(size));
        if (!line.empty()) {
            std::memcpy(buffer, line.data(), line.size());
        }
        *done = false;
        return static_cast<int>(line.size());
    }

private:
    std::vector<Bytes> mLines;
    size_t mCursor = 0;
};

struct WalkResult {
    std::vector<int> runs;
    PanelRecordTotals totals;
};

// headerSize is passed on to addRecordToTotals for every record. runs collects each record's
// repeat byte plus one, which is the number of lines the record stands for.
WalkResult walk(const std::vector<Bytes>& lines, int firstLine, int headerSize = 10) {
    VectorLineSource source(lines);
    LineCompressor compressor(300);
    Bytes a(static_cast<size_t>(compressor.getBufferSize()));
    Bytes b(a.size());
    WalkResult result;
    walkPanelRecords(source, firstLine, compressor, a.data(), b.data(),
                     [&](const unsigned char* record, int length) {
                         result.runs.push_back(record[1] + 1);
                         addRecordToTotals(result.totals, record, length, headerSize);
                     });
    return result;
}

} // namespace

TEST(PanelRecordWalk, IdenticalLinesMergeUpTo256PerRecord) {
    WalkResult result = walk(std::vector<Bytes>(300, Bytes(768, 9)), 0);
    // A record's repeat byte allows at most 256 lines, so 300 identical lines give records of 256
    // and 44.
    EXPECT_EQ(result.runs, (std::vector<int>{256, 44}));
    EXPECT_EQ(result.totals.lines, 300);
    // Each record: 10 header bytes and 12 coded bytes.
    EXPECT_EQ(result.totals.codedSize, 2 * (10 + 12));
}

TEST(PanelRecordWalk, ChangesStartNewRecordsAndTheWalkStartsAtTheFirstLine) {
    std::vector<Bytes> lines = {Bytes(768, 1), Bytes(768, 2), Bytes(768, 2),
                                Bytes(768, 3), Bytes(768, 2), Bytes(100, 2)};
    WalkResult result = walk(lines, 1, 12);
    // A short line is padded with zeros, so it differs from the full line of 2s.
    EXPECT_EQ(result.runs, (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(result.totals.lines, 5);
}

TEST(PanelRecordWalk, AnExhaustedPanelHasNoRecords) {
    // firstLine 1 is already past the only line.
    WalkResult result = walk({Bytes(768, 1)}, 1);
    EXPECT_TRUE(result.runs.empty());
    EXPECT_EQ(result.totals.lines, 0);
}

TEST(PanelRecordWalk, ByteCountAddsTenPerStartedPacketBeyondTheFirst) {
    // The step points come every 512 bytes after the first 482. Up to 482 nothing is added, 483 to
    // 994 add 10, 995 to 1506 add 20, and 1507 adds 30.
    const long cases[][2] = {{0, 0},      {482, 482},   {483, 493},  {994, 1004},
                             {995, 1015}, {1506, 1526}, {1507, 1537}};
    for (const auto& c : cases) {
        EXPECT_EQ(panelByteCount(c[0]), c[1]) << c[0];
    }
}

// The working buffers are reused from line to line: a line shorter than the raw line codes as if
// the rest of it were zeros, whatever the buffer held before.
TEST(PanelRecordWalk, ShortLinesInReusedBuffersCodeAsZeroPadded) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    // The lengths mix full lines, short ones, an empty one and one a byte short of full.
    const size_t lengths[] = {768, 768, 100, 768, 0, 767, 1, 768, 300, 5};
    std::vector<Bytes> lines;
    for (size_t length : lengths) {
        Bytes line(length);
        for (uint8_t& value : line) {
            value = static_cast<uint8_t>(byte(random));
        }
        lines.push_back(line);
    }
    VectorLineSource source(lines);
    LineCompressor compressor(300);
    // Buffers full of a value the coder would notice if it read it.
    Bytes a(static_cast<size_t>(compressor.getBufferSize()), 0x5A);
    Bytes b(a.size(), 0xA5);
    std::vector<Bytes> records;
    walkPanelRecords(source, 0, compressor, a.data(), b.data(),
                     [&](const unsigned char* record, int length) {
                         records.emplace_back(record, record + length);
                     });
    // Random contents make neighbouring lines differ, so each line becomes its own record with
    // repeat count 0.
    ASSERT_EQ(records.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        int length = 0;
        // codeInPlace codes in a zeroed buffer, so it gives the zero-padded coding that each
        // walked record must match byte for byte.
        const Bytes coded = codeInPlace(compressor, lines[i], &length);
        Bytes expected = {0xA2, 0};
        expected.insert(expected.end(), coded.begin(), coded.end());
        EXPECT_EQ(records[i], expected) << "line " << i;
    }
}
