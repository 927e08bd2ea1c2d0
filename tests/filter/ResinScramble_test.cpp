// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "FilterTestSupport.h"
#include "MemoryRaster.h"
#include "RandomSource.h"
#include "RecordingSink.h"
#include "ResinScramble.h"
#include "StderrCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Hands out the given bytes in order, then zeros; counts what was asked for.
class ScriptedRandom : public RandomSource {
public:
    // Each call counts in taken, even past the end of the script, so tests can check the exact
    // number of draws a pass makes.
    explicit ScriptedRandom(Bytes bytes = {}) : mBytes(std::move(bytes)) {}
    unsigned char nextByte() override {
        const size_t at = taken++;
        return at < mBytes.size() ? mBytes[at] : 0;
    }
    size_t taken = 0;

private:
    Bytes mBytes;
};

// Throws on every draw, so a test can check that a pass is dropped and logged when no random bytes
// can be had.
class BrokenRandom : public RandomSource {
public:
    unsigned char nextByte() override {
        throw std::system_error(ENOSYS, std::generic_category(), "getrandom");
    }
};

// Runs one scramble pass over an RGB page and keeps what the sink got, the count sendScramblePass
// returned, the job's exit code and the captured stderr.
struct ScramblePage {
    RecordingSink sink;
    int exitCode = 0;
    int sent = 0;
    std::string log;

    void run(RandomSource& random, unsigned width, unsigned height, int pass,
             bool errorExpected = false) {
        const cups_page_header2_t header = MemoryRaster::rgbHeader(width, height);
        auto buffer = PrintLineBuffer::create(width);
        FilterJob job;
        job.sink = &sink;
        job.random = &random;
        job.printerName = "Q";
        job.exitCode = &exitCode;
        StderrCapture capture;
        if (errorExpected) {
            capture.allowErrors();
        }
        sent = sendScramblePass(job, header, *buffer, pass);
        log = capture.text();
    }

    // Whether pixel x of line y is marked (four bytes 0x00) rather than unmarked (four 0xFF).
    bool marked(size_t y, size_t x) const {
        // At 32 bits per pixel, pixel x starts at byte x * 4; anything other than all 0x00 or all
        // 0xFF fails the test.
        const Bytes& bytes = sink.lines.at(y).bytes;
        const Bytes pixel(bytes.begin() + x * 4, bytes.begin() + x * 4 + 4);
        EXPECT_TRUE(pixel == Bytes(4, 0x00) || pixel == Bytes(4, 0xFF));
        return pixel[0] == 0x00;
    }
};

// The ResinScramble setting decides whether a page gets its passes.
TEST(ResinScramble, PassesOnlyWhenTheSettingIsTrue) {
    // Only "true" and "True" enable the passes; unset, "False" and empty all send nothing.
    const struct {
        const char* value;
        int lines;
    } cases[] = {{nullptr, 0}, {"False", 0}, {"", 0}, {"true", 16}, {"True", 16}};
    for (const auto& c : cases) {
        clearSettings();
        setPropertyValue(eResinScramble, c.value);
        for (int pass : {0, 1}) {
            ScriptedRandom random;
            RecordingSink sink;
            int exitCode = 0;
            FilterJob job;
            job.sink = &sink;
            job.random = &random;
            job.exitCode = &exitCode;
            auto buffer = PrintLineBuffer::create(16);
            const int sent =
                sendResinScrambleData(job, MemoryRaster::rgbHeader(16, 16), *buffer, pass);
            EXPECT_EQ(sent, c.lines) << (c.value ? c.value : "unset");
            EXPECT_EQ(sink.lines.size(), size_t(c.lines));
            // With the setting off, no random bytes are drawn at all.
            EXPECT_EQ(random.taken > 0, c.lines > 0);
        }
    }
    // Clears the setting again so later tests start unset.
    clearSettings();
}

// Pass 0 uses 8-pixel blocks, so a 16 x 16 page has 2 x 2 = 4 blocks and 4 draws, with lines of
// type 64. Pass 1 uses 2-pixel blocks, giving 8 x 8 = 64 draws and type 65.
TEST(ResinScramble, BlockSizesDrawsAndLineCounts) {
    const struct {
        int pass;
        int imageType;
        size_t block;
        size_t draws;
    } passes[] = {{0, 64, 8, 4}, {1, 65, 2, 64}};
    for (const auto& p : passes) {
        // The scripted source only counts draws. The system source gives a random pattern in which
        // every pixel must match its block's first pixel.
        SystemRandomSource system;
        ScriptedRandom counted;
        ScramblePage page;
        page.run(counted, 16, 16, p.pass);
        EXPECT_EQ(counted.taken, p.draws) << "pass " << p.pass;

        ScramblePage random;
        random.run(system, 16, 16, p.pass);
        EXPECT_EQ(random.sent, 16);
        ASSERT_EQ(random.sink.lines.size(), 16u);
        for (size_t y = 0; y < 16; ++y) {
            const RecordingSink::Line& line = random.sink.lines[y];
            EXPECT_EQ(line.lineCount, 1);
            EXPECT_EQ(line.width, 16);
            EXPECT_EQ(line.bpp, 32);
            EXPECT_EQ(line.imageType, p.imageType);
            for (size_t x = 0; x < 16; ++x) {
                // Every pixel of a block as the block's first pixel.
                EXPECT_EQ(random.marked(y, x),
                          random.marked(y / p.block * p.block, x / p.block * p.block))
                    << "pass " << p.pass << " pixel " << x << "," << y;
            }
        }
    }
}

// The draws run down each column of blocks before the next column: pass 0 marks a block for the
// values 1 and 2 of 0…4, pass 1 for every value of 0…10 but 0.
TEST(ResinScramble, DrawsGoColumnOfBlocksByColumnOfBlocks) {
    // Column 0 takes 1, 0, 2 for block rows 0 to 2, giving marked, unmarked, marked. Column 1
    // takes 3, 4, 1, giving unmarked, unmarked, marked.
    ScriptedRandom coarse({1, 0, 2, 3, 4, 1});
    ScramblePage first;
    first.run(coarse, 16, 24, 0); // 2 columns × 3 rows of blocks
    const bool firstMarks[3][2] = {{true, false}, {false, false}, {true, true}};
    for (size_t y = 0; y < 24; ++y) {
        for (size_t x = 0; x < 16; ++x) {
            EXPECT_EQ(first.marked(y, x), firstMarks[y / 8][x / 8]) << x << "," << y;
        }
    }

    // Column 0 takes 0 and 5, giving unmarked then marked. Column 1 takes 10 and 0, giving marked
    // then unmarked. Column 2 takes 0 and 1.
    ScriptedRandom fine({0, 5, 10, 0, 0, 1});
    ScramblePage second;
    second.run(fine, 6, 4, 1); // 3 columns × 2 rows of blocks
    const bool secondMarks[2][3] = {{false, true, false}, {true, false, true}};
    for (size_t y = 0; y < 4; ++y) {
        for (size_t x = 0; x < 6; ++x) {
            EXPECT_EQ(second.marked(y, x), secondMarks[y / 2][x / 2]) << x << "," << y;
        }
    }
}

// A 10 x 9 page at 8-pixel blocks has columns 0..7 and 8..9 and rows 0..7 and 8, so 4 draws. Each
// line stays 10 x 4 = 40 bytes, without padding to a whole block.
TEST(ResinScramble, TheLastBlockColumnStopsAtThePageEdge) {
    ScriptedRandom random({0, 1, 1, 0}); // columns of 1 block: 0 | 8..9
    ScramblePage page;
    page.run(random, 10, 9, 0);
    EXPECT_EQ(random.taken, 4u);
    ASSERT_EQ(page.sink.lines.size(), 9u);
    EXPECT_EQ(page.sink.lines[0].bytes.size(), 40u);
    EXPECT_FALSE(page.marked(0, 7));
    EXPECT_TRUE(page.marked(0, 8));
    EXPECT_TRUE(page.marked(0, 9));
    EXPECT_TRUE(page.marked(8, 0));
    EXPECT_FALSE(page.marked(8, 9));
}

TEST(ResinScramble, ARefusedLineFailsTheJobAndEndsThePass) {
    SystemRandomSource random;
    ScramblePage page;
    page.sink.refuseAt = 5;
    page.run(random, 16, 16, 1);
    EXPECT_EQ(page.sent, 5);
    EXPECT_EQ(page.exitCode, 1);
    EXPECT_EQ(page.sink.lines.size(), 6u);
}

// The error line must name the job's printer, "Q".
TEST(ResinScramble, WithoutRandomNumbersThePassIsNotSent) {
    BrokenRandom random;
    ScramblePage page;
    page.run(random, 16, 16, 0, true);
    EXPECT_EQ(page.sent, 0);
    EXPECT_TRUE(page.sink.lines.empty());
    EXPECT_NE(page.log.find("ERROR: Q: Resin scramble"), std::string::npos) << page.log;
}

// Every byte value once: each of n values comes equally often, the bytes that would favour the
// low values are drawn again.
TEST(ResinScramble, RandomValuesAreEquallyLikely) {
    // Every byte 0..255 is fed once, and limit = 256 - 256 % count. For example, count 5 gives
    // limit 255 and 51 of each value. taken == limit shows that each of the first limit bytes was
    // accepted on its own draw.
    for (int count : {1, 2, 5, 11, 256}) {
        Bytes all(256);
        for (int i = 0; i < 256; ++i) {
            all[size_t(i)] = uint8_t(i);
        }
        ScriptedRandom random(all);
        std::vector<int> seen(size_t(count), 0);
        const int limit = 256 - 256 % count;
        for (int i = 0; i < limit; ++i) {
            const int value = getRandomValue(random, 7, 7 + count - 1);
            ASSERT_GE(value, 7);
            ASSERT_LT(value, 7 + count);
            ++seen[size_t(value - 7)];
        }
        EXPECT_EQ(random.taken, size_t(limit)) << count;
        for (int n : seen) {
            EXPECT_EQ(n, limit / count) << count;
        }
    }
    // For 0..10 the limit is 256 - 256 % 11 = 253, so 255, 254 and 253 are drawn again, and 252
    // gives 252 % 11 = 10 after 4 draws.
    ScriptedRandom rejected({255, 254, 253, 252});
    EXPECT_EQ(getRandomValue(rejected, 0, 10), 252 % 11);
    EXPECT_EQ(rejected.taken, 4u);
}

// Each value's count is binomial with n = 100000 and p = 0.2: mean 20000, deviation √16000 ≈ 126,
// so ±1000 allows about 7.9 deviations.
TEST(ResinScramble, TheSystemSourceSpreadsItsDraws) {
    SystemRandomSource random;
    std::array<int, 5> seen{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        ++seen[size_t(getRandomValue(random, 0, 4))];
    }
    for (int n : seen) {
        EXPECT_NEAR(n, draws / 5, draws / 100); // about eight standard deviations
    }
}

} // namespace
