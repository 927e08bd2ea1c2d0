// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "AsciiCase.h"
#include "FilterTestSupport.h"
#include "Usage.h"

namespace {

TEST(UsageTest, PrintsTheHelpAndExitsWithOne) {
    // usage() has to end the process with status 1. The empty pattern accepts any text on standard
    // error, so only the exit status is checked.
    EXPECT_EXIT(usage(), testing::ExitedWithCode(1), "");
}

TEST(UsageTest, TheHelpShowsTheWayOptionsAreGiven) {
    const std::string help = usage_string;
    for (const char* text : {"MagTrack1=%25THIS%20IS%20A%20TEST%3F", "Supported options:",
                             "--version", "-h or --help", "case-insensitive", "listed first"}) {
        // The help must contain each of these texts. The streamed text names the one that is
        // missing.
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_STREQ(kCardweaveVersion, "1.3.5.5");
}

// Every option the help names sets a row of the settings table: a user who follows the help
// never gives an option that is silently without effect.
TEST(UsageTest, EveryOptionNamedByTheHelpIsASetting) {
    std::istringstream help(usage_string);
    std::string line;
    // This skips every line up to and including the "Supported options:" heading, so the loop
    // below reads only option lines. If the heading is missing, nothing is counted and the final
    // count check fails.
    while (std::getline(help, line) && line != "Supported options:") {
    }
    int named = 0;
    // An option line is two spaces, a word, an optional literal "{1-5}", then at least two spaces
    // before its description. For example, "  MagTrack{1-5}  ..." gives the base "MagTrack".
    const std::regex option(R"(  (\w+?)(\{1-5\})?\s{2,}.*)");
    while (std::getline(help, line)) {
        std::smatch match;
        // Lines that start with "  -" are command-line flags such as "--version", not settings.
        // They pass the format check and are skipped.
        ASSERT_TRUE(std::regex_match(line, match, option) || line.rfind("  -", 0) == 0) << line;
        if (line.rfind("  -", 0) == 0) {
            continue;
        }
        const std::string base = match[1];
        // A "{1-5}" suffix stands for five settings, base1 to base5, and each is looked up on its
        // own.
        const int count = match[2].matched ? 5 : 1;
        for (int n = 1; n <= count; ++n) {
            const std::string name = match[2].matched ? base + std::to_string(n) : base;
            bool found = false;
            for (int i = 0; i < getPropertyTableNumRecords() && !found; ++i) {
                found = equalsIgnoringCase(getPropertyDescr(getPropertyEnum(i)), name.c_str());
            }
            EXPECT_TRUE(found) << name;
            ++named;
        }
    }
    // Requiring more than 100 names catches a parse that silently matches only a few lines.
    EXPECT_GT(named, 100);
}

} // namespace
