// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "AsciiCase.h"

// The filter's and the monitor's keywords and options are compared with this one helper: only
// A-Z fold, and texts of different lengths never match.
TEST(AsciiCaseTest, FoldsAsciiLettersOnly) {
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    const Case cases[] = {
        {"AutoConfigure", "autoconfigure", true},
        {"--VeRsIoN", "--version", true},
        {"", "", true},
        {"--help", "--help ", false},
        {"--help", "--hel", false},
        {"", "a", false},
        // The neighbours of the letter ranges differ by the same 32 but are no letters.
        {"@[\\]^_", "`{|}~\x7f", false},
        // Bytes beyond ASCII (Latin-1 E acute, upper and lower) compare as they are.
        {"\xc9", "\xe9", false},
        {"\xc9t\xc9", "\xc9T\xc9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, equalsIgnoringCase(c.left, c.right)) << c.left << " | " << c.right;
        EXPECT_EQ(c.equal, equalsIgnoringCase(c.right, c.left)) << c.right << " | " << c.left;
    }
}
