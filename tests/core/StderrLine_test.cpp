// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "StderrLine.h"
#include "StderrWrites.h"

namespace {

void prefixedLine(const char* prefix, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vstderrPrefixedLine(prefix, format, args);
    va_end(args);
}

} // namespace

// Each line goes out in one write call: made one line, without control bytes, and short enough
// that cupsd reads it whole.
TEST(StderrLine, EveryLineIsOneCleanWriteBelowCupsdsBuffer) {
    const std::string longText(3000, 'x');
    // "é" across the cut: the mark follows the whole character before it.
    const std::string accented = std::string(1017, 'y') + "\xc3\xa9" + std::string(10, 'y');
    struct Case {
        std::function<void()> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[] { stderrLine("PAGE: %d of %d", 1, 2); }, "PAGE: 1 of 2\n"},
        {[] { stderrText("Ready to print.", LineEnd::None); }, "Ready to print."},
        {[] { stderrLine("INFO: %s", "a\nPPD: X=Y\rb\x1b[2J\a\b\x7f\tc"); },
         "INFO: a PPD: X=Y b [2J   \tc\n"},
        {[&] { stderrLine("ERROR: %s", longText.c_str()); },
         "ERROR: " + std::string(1018 - 7, 'x') + "[cut]\n"},
        {[&] { stderrText(longText.c_str()); }, std::string(1018, 'x') + "[cut]\n"},
        {[&] { stderrText(accented.c_str()); }, std::string(1017, 'y') + "[cut]\n"},
        {[] { stderrText(std::string(1023, 'z').c_str()); }, std::string(1023, 'z') + "\n"},
        // A prefix counts towards the line, and its text is cleaned as the rest.
        {[&] { stderrPrefixedText("CRIT: ", longText.c_str()); },
         "CRIT: " + std::string(1018 - 6, 'x') + "[cut]\n"},
        {[] { stderrPrefixedText("WARNING: ", "a\nSTATE: +x"); }, "WARNING: a STATE: +x\n"},
        {[&] { prefixedLine("ERROR: ", "%s", longText.c_str()); },
         "ERROR: " + std::string(1018 - 7, 'x') + "[cut]\n"},
        {[] { prefixedLine("INFO: ", "%d\nPPD: %s", 5, "X=Y"); }, "INFO: 5 PPD: X=Y\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(writesOf(test.write), std::vector<std::string>{test.expected});
    }
}
