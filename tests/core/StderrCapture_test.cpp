// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "StderrCapture.h"

namespace {

// Writes through the stdio stream, so the capture must see stdio writes too.
void writeStderr(const char* text) {
    std::fputs(text, stderr);
}

} // namespace

TEST(StderrCapture, ReturnsWhatWasWrittenAndStopsOnce) {
    StderrCapture capture;
    writeStderr("INFO: one\n");
    EXPECT_EQ(capture.text(), "INFO: one\n");
    // A second text() call returns the same text after the capture has stopped.
    EXPECT_EQ(capture.text(), "INFO: one\n");
}

TEST(StderrCapture, UnexpectedCriticalOrErrorLinesFailTheTest) {
    for (const char* line : {"CRIT: lost\n", "ERROR: lost\n"}) {
        // The block never calls text(), so the check on CRIT and ERROR lines runs as the capture
        // ends with the block; the INFO line passes.
        EXPECT_NONFATAL_FAILURE(
            {
                StderrCapture capture;
                writeStderr("INFO: fine\n");
                writeStderr(line);
            },
            "unexpected line on standard error");
    }
}

TEST(StderrCapture, DeclaredErrorsPass) {
    StderrCapture capture;
    capture.allowErrors();
    writeStderr("CRIT: expected\nWARNING: and more\n");
    EXPECT_EQ(capture.text(), "CRIT: expected\nWARNING: and more\n");
}
