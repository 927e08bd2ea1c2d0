// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "PanelLine.h"

TEST(PanelLineTest, NewLineIsBlankAndZero) {
    PanelLine line(4, 0);
    EXPECT_TRUE(line.isBlank());
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(line.getPixel(column), 0);
    }
}

// Once any write goes above the threshold the line stays non-blank, even if that pixel is later
// overwritten with 0, as the {10, {11, 0}} case shows; writes equal to the threshold (10 with
// threshold 10, 255 with threshold 255) keep it blank.
TEST(PanelLineTest, BlankFlagFollowsTheThreshold) {
    struct Case {
        int threshold;
        std::vector<unsigned char> writes;
        bool blank;
    };
    const Case cases[] = {
        {0, {0, 0}, true}, {0, {1}, false},      {10, {10, 5, 10}, true},
        {10, {11}, false}, {10, {11, 0}, false}, {255, {255}, true},
    };
    for (const Case& c : cases) {
        PanelLine line(3, c.threshold);
        for (unsigned char value : c.writes) {
            line.setPixel(1, value);
        }
        EXPECT_EQ(line.isBlank(), c.blank) << "threshold " << c.threshold;
        // Whatever the blank flag says, the pixel reads back as the last value written.
        EXPECT_EQ(line.getPixel(1), c.writes.back());
    }
}

// Every write at -5, -1, 3 or 100 on a 3-wide line is ignored, so the line stays blank and all
// three stored bytes remain 0.
TEST(PanelLineTest, ColumnsOutsideTheLineAreDroppedAndReadZero) {
    PanelLine line(3, 0);
    for (int column : {-5, -1, 3, 100}) {
        line.setPixel(column, 200);
        EXPECT_EQ(line.getPixel(column), 0) << column;
    }
    EXPECT_TRUE(line.isBlank());
    // The buffer starts filled with 9 so that any byte the copy skipped would show.
    std::vector<unsigned char> out(3, 9);
    EXPECT_EQ(line.getLineData(out.data(), 3), 3);
    EXPECT_EQ(out, (std::vector<unsigned char>{0, 0, 0}));
}

// getLineData returns the line width (3), not the buffer size (5), and writes only that many
// bytes, so the two trailing 7s survive.
TEST(PanelLineTest, GetLineDataCopiesTheWholeLine) {
    PanelLine line(3, 0);
    line.setPixel(0, 1);
    line.setPixel(2, 255);
    std::vector<unsigned char> out(5, 7);
    EXPECT_EQ(line.getLineData(out.data(), 5), 3);
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 0, 255, 7, 7}));
}

// A 7-byte buffer for an 8-wide line throws ERROR_BUFFER_TOO_SMALL, logs a CRIT line naming the
// needed size 8, and copies nothing, so every byte is still 3.
TEST(PanelLineTest, SmallBufferFailsWithBufferTooSmall) {
    PanelLine line(8, 0);
    std::vector<unsigned char> out(7, 3);
    CaughtError e = catchRdfError([&] { line.getLineData(out.data(), 7); });
    EXPECT_TRUE(e.thrown);
    EXPECT_EQ(e.code, ERROR_BUFFER_TOO_SMALL.code);
    EXPECT_STREQ(e.message.c_str(), "Buffer too small");
    EXPECT_NE(e.log.find("CRIT: "), std::string::npos);
    EXPECT_NE(e.log.find("Buffer too small, size needed = 8"), std::string::npos) << e.log;
    EXPECT_EQ(out, std::vector<unsigned char>(7, 3));
}

TEST(PanelLineTest, NegativeWidthIsRefused) {
    CaughtError e = catchRdfError([] { PanelLine line(-1, 0); });
    EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
}
