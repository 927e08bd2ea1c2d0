// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Logging.h"
#include "StderrCapture.h"
#include "StderrWrites.h"

namespace {

// Restores the logging globals after each test.
class LoggingTest : public ::testing::Test {
protected:
    // Saving both masks and restoring them in TearDown lets each test start from the initial mask,
    // which InitialMaskPrintsCriticalAndErrorOnly relies on.
    void SetUp() override {
        savedLevel = g_bLogLevel;
        savedFormat = g_bLogFormat;
    }
    void TearDown() override {
        g_bLogLevel = savedLevel;
        g_bLogFormat = savedFormat;
        // Detaches any extra stream, since the tests fclose their tmpfile before this runs.
        logDisableStream();
    }
    // Takes a plain function pointer, so only capture-less lambdas fit. Errors are allowed because
    // CRIT and ERROR lines are the output under test.
    static std::string captureStderr(void (*action)()) {
        StderrCapture capture;
        capture.allowErrors(); // the caller checks the log
        action();
        return capture.text();
    }
    uint16_t savedLevel = 0;
    uint16_t savedFormat = 0;
};

} // namespace

TEST_F(LoggingTest, InitialMaskPrintsCriticalAndErrorOnly) {
    // INFO is masked out by default, so nothing reaches standard error; CRIT passes with only its
    // level word before the text.
    EXPECT_EQ(captureStderr([] { logPrint(RDF_LOG_INFO, "hidden", "f.cpp", 1, "fn"); }), "");
    EXPECT_EQ(captureStderr([] { logPrint(RDF_LOG_CRIT, "x=%d", "f.cpp", 1, "fn", 5); }),
              "CRIT: x=5\n");
}

TEST_F(LoggingTest, LowestLevelBitChoosesThePrefix) {
    logSetLogLevel(0x1F);
    struct Case {
        uint16_t flags;
        const char* expected;
    };
    // With several bits set, the lowest names the line: 0x0003 (bits 0 and 1) prints CRIT, 0x0006
    // (bits 1 and 2) ERROR, 0x0018 (bits 3 and 4) INFO.
    static const Case cases[] = {
        {0x0003, "CRIT: m\n"}, {0x0006, "ERROR: m\n"}, {0x0004, "WARNING: m\n"},
        {0x0008, "INFO: m\n"}, {0x0018, "INFO: m\n"},  {0x0010, "DEBUG: m\n"},
    };
    for (const Case& c : cases) {
        StderrCapture capture;
        capture.allowErrors();
        logPrint(c.flags, "m", "f.cpp", 1, "fn");
        EXPECT_EQ(capture.text(), c.expected) << c.flags;
    }
}

TEST_F(LoggingTest, SetLogLevelReturnsPreviousMask) {
    g_bLogLevel = 0x0003;
    EXPECT_EQ(logSetLogLevel(0x001F), 0x0003);
    // The second call returns the mask the first call set.
    EXPECT_EQ(logSetLogLevel(0x001F), 0x001F);
    g_bLogFormat = 0x18;
    EXPECT_EQ(logSetLogFormat(0x01), 0x18);
    EXPECT_EQ(logSetLogFormat(0x18), 0x01);
}

TEST_F(LoggingTest, PlainLevelGoesOnlyToTheSecondStreamInCyan) {
    // The mask opens only bit 6; the message stays off standard error and goes to the extra stream
    // wrapped in the ANSI bold-cyan and reset escapes.
    logSetLogLevel(0x0040);
    logSetLogFormat(RDF_LOG_FORMAT_COLOR);
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    logEnableStream(stream);
    StderrCapture capture;
    logPrint(RDF_LOG_PLAIN, "hello", "f.cpp", 7, "fn");
    EXPECT_EQ(capture.text(), "");
    rewind(stream);
    char buffer[128] = {};
    size_t n = fread(buffer, 1, sizeof(buffer) - 1, stream);
    fclose(stream);
    EXPECT_EQ(std::string(buffer, n), "\x1b[36;1mhello\x1b[0m\n");
}

// The extra stream's line carries file:line and [function] before the level word, which standard
// error lines leave out.
TEST_F(LoggingTest, SecondStreamGetsLocationFunctionAndLevelWord) {
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    logEnableStream(stream);
    StderrCapture capture;
    capture.allowErrors();
    logPrint(RDF_LOG_ERROR, "oops", "file.cpp", 12, "doIt");
    capture.stop();
    rewind(stream);
    char buffer[128] = {};
    size_t n = fread(buffer, 1, sizeof(buffer) - 1, stream);
    fclose(stream);
    EXPECT_EQ(std::string(buffer, n), "file.cpp:12 [doIt] ERROR: oops\n");
}

TEST_F(LoggingTest, LongMessageIsCutTo511CharactersWithAMark) {
    std::string longText(600, 'a');
    StderrCapture capture;
    capture.allowErrors();
    logPrint(RDF_LOG_CRIT, "%s", "f.cpp", 1, "fn", longText.c_str());
    // The message is cut to 511 characters: 506 of the text plus the 5-character "[cut]" mark,
    // after the "CRIT: " prefix.
    EXPECT_EQ(capture.text(), "CRIT: " + std::string(506, 'a') + "[cut]\n");
}

TEST_F(LoggingTest, LineBreaksInsideAMessageCannotForgeControlLines) {
    StderrCapture capture;
    capture.allowErrors();
    logPrint(RDF_LOG_CRIT, "value %s", "f.cpp", 1, "fn", "x\nPPD: DefaultRibbon=KO\r\n");
    // Each line feed and carriage return becomes a space, so the text after them cannot start a
    // line of its own; the final CR LF leaves two spaces before the logger's newline.
    EXPECT_EQ(capture.text(), "CRIT: value x PPD: DefaultRibbon=KO  \n");
}

TEST_F(LoggingTest, HexDumpLayout) {
    const unsigned char three[] = {0x41, 0x42, 0x0A};
    StderrCapture capture;
    capture.allowErrors();
    logPrintData(RDF_LOG_CRIT, "T", three, 3, "f.cpp", 1, "fn");
    std::string out = capture.text();
    size_t firstBreak = out.find('\n');
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_EQ(out.substr(0, 19), "CRIT: T [3 bytes at");
    std::string expectedLine =
        "CRIT: 0x0000:  41 42 0A" + std::string(1 + 13 * 3, ' ') + "      AB.\n";
    EXPECT_EQ(out.substr(firstBreak + 1), expectedLine);

    unsigned char sixteen[16];
    for (int i = 0; i < 16; ++i) {
        sixteen[i] = static_cast<unsigned char>('a' + i);
    }
    StderrCapture again;
    again.allowErrors();
    logPrintData(RDF_LOG_CRIT, "T", sixteen, 16, "f.cpp", 1, "fn");
    out = again.text();
    EXPECT_EQ(out.substr(out.find('\n') + 1),
              "CRIT: 0x0000:  61 62 63 64 65 66 67 68  69 6A 6B 6C 6D 6E 6F 70      abcdefgh "
              "ijklmnop\n");

    StderrCapture third;

    third.allowErrors();
    logPrintData(RDF_LOG_CRIT, "T", sixteen, 0, "f.cpp", 1, "fn");
    out = third.text();
    // Zero bytes print only the header line, so its newline is the last character.
    EXPECT_EQ(out.find('\n'), out.size() - 1);
}

TEST_F(LoggingTest, EachLineIsOneWriteCall) {
    std::vector<std::string> writes = writesOf([] {
        logPrint(RDF_LOG_CRIT, "first %d", "f.cpp", 1, "fn", 1);
        logPrint(RDF_LOG_ERROR, "%s", "f.cpp", 2, "fn", std::string(600, 'b').c_str());
    });
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], "CRIT: first 1\n");
    EXPECT_EQ(writes[1], "ERROR: " + std::string(506, 'b') + "[cut]\n");

    static const unsigned char bytes[20] = {};
    writes =
        writesOf([] { logPrintData(RDF_LOG_CRIT, "T", bytes, sizeof(bytes), "f.cpp", 3, "fn"); });
    // Twenty bytes give the header, one 16-byte line and one 4-byte line, each a single write
    // starting with the level word.
    ASSERT_EQ(writes.size(), 3u);
    for (const std::string& line : writes) {
        EXPECT_EQ(line.rfind("CRIT: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

TEST_F(LoggingTest, DumpHeaderShowsTheWholeAddress) {
    static const unsigned char bytes[2] = {1, 2};
    StderrCapture capture;
    capture.allowErrors();
    logPrintData(RDF_LOG_CRIT, "T", bytes, sizeof(bytes), "f.cpp", 1, "fn");
    std::string out = capture.text();
    char address[32];
    snprintf(address, sizeof(address), "%" PRIXPTR, reinterpret_cast<uintptr_t>(bytes));
    EXPECT_EQ(out.substr(0, out.find('\n')),
              std::string("CRIT: T [2 bytes at addr: 0x") +
                  std::string(address).insert(0, 8 - std::min<size_t>(8, strlen(address)), '0') +
                  "] ");
}

TEST(SysIoTest, FormattingHelpers) {
    char buffer[8];
    // Empty output and a null buffer or format get their own codes; output too long for the buffer
    // returns 0 and keeps its first 7 characters.
    EXPECT_EQ(sysIoSnprintf(buffer, sizeof(buffer), "%s", ""), SYS_IO_NOTHING_WRITTEN);
    EXPECT_EQ(sysIoSnprintf(nullptr, 8, "x"), SYS_IO_MISSING_ARGUMENT);
    EXPECT_EQ(sysIoSnprintf(buffer, sizeof(buffer), nullptr), SYS_IO_MISSING_ARGUMENT);
    EXPECT_EQ(sysIoSnprintf(buffer, sizeof(buffer), "%s", "0123456789"), 0u);
    EXPECT_STREQ(buffer, "0123456");
}

TEST(SysIoTest, StrCatAppendsWhatFitsAndSkipsUnterminatedDestinations) {
    char buffer[8] = "abc";
    // Appends only what fits in 8 bytes with the terminator: 3 + 4 = 7 characters.
    sysStrCat(buffer, sizeof(buffer), "defghij");
    EXPECT_STREQ(buffer, "abcdefg");

    char full[4] = {'w', 'x', 'y', 'z'};
    // No terminator within the 4 bytes, so the destination stays as it was.
    sysStrCat(full, sizeof(full), "q");
    EXPECT_EQ(std::string(full, 4), "wxyz");
}
