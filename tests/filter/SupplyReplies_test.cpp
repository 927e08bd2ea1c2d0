// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SupplyReplies.h"

namespace {

using namespace std::string_literals;

struct CodeCase {
    std::string reply;
    bool found;
    long code;
};

const CodeCase RIBBON_CASES[] = {
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,7,d", true, 7},
    {"Ribbon Info:a,b,c,7 CMD_SUCCESSFUL", true, 7}, // the markers in either order
    {"CMD_SUCCESSFUL Ribbon Info:,,,17", true, 17},
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c, 12x", true, 12}, // strtol: leading space, trailing text
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,-3", true, -3},
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,x", true, 0}, // no number reads as 0
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,", true, 0},
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,99999999999999999999", true, LONG_MAX},
    {"CMD_SUCCESSFUL Ribbon Info:1,2,3,4 Ribbon Info:a,b,c,5", true, 4}, // first marker
    {"CMD_SUCCESSFUL Ribbon Info:a,b,7", false, 0},                      // too few fields
    {"CMD_SUCCESSFUL Ribbon Info a,b,c,7", false, 0},
    {"CMD_FAILED Ribbon Info:a,b,c,7", false, 0},
    {"cmd_successful Ribbon Info:a,b,c,7", false, 0}, // markers are case-sensitive
    {"", false, 0},
    {"CMD_SUCCESSFUL\0Ribbon Info:a,b,c,8"s, true, 8}, // a zero byte ends nothing
    {"CMD_SUCCESSFUL Ribbon Info:a,b\0,c,9"s, true, 9},
    {"CMD_SUCCESSFUL Ribbon Info:a,b,c,\0"
     "5"s,
     true, 0},
};

} // namespace

TEST(SupplyReplies, RibbonReplies) {
    for (const CodeCase& c : RIBBON_CASES) {
        SCOPED_TRACE(c.reply);
        long code = -99;
        EXPECT_EQ(c.found, readSupplyCode(c.reply, "Ribbon Info:", code));
        if (c.found) {
            EXPECT_EQ(c.code, code);
        }
    }
}

TEST(SupplyReplies, FilmAndLaminateRepliesHaveTheirOwnMarkers) {
    long code = 0;
    EXPECT_TRUE(readSupplyCode("CMD_SUCCESSFUL Film Info:0,0,0,2;", "Film Info:", code));
    EXPECT_EQ(2, code);
    EXPECT_FALSE(readSupplyCode("CMD_SUCCESSFUL Ribbon Info:0,0,0,2;", "Film Info:", code));
    EXPECT_TRUE(readSupplyCode("CMD_SUCCESSFUL Lam Info:0,0,0,-1;", "Lam Info:", code));
    EXPECT_EQ(-1, code);
    EXPECT_FALSE(readSupplyCode("Lam Info:0,0,0,1;", "Lam Info:", code));
}

TEST(SupplyReplies, OnlyTheGivenBytesAreRead) {
    // The item sits beyond the reply's end in the caller's buffer; it is not part of the reply.
    std::string buffer = "CMD_SUCCESSFUL Ribbon Info:a,b,c,7";
    long code = -99;
    EXPECT_FALSE(readSupplyCode(std::string_view(buffer).substr(0, 30), "Ribbon Info:", code));
    // A reply that fills the whole buffer has no terminator.
    std::string full = std::string(1024 - buffer.size(), ' ') + buffer;
    ASSERT_EQ(1024u, full.size());
    EXPECT_TRUE(readSupplyCode(full, "Ribbon Info:", code));
    EXPECT_EQ(7, code);
}

TEST(SupplyReplies, ResolutionReplies) {
    struct Case {
        std::string reply;
        bool found;
        long code;
    };
    const Case cases[] = {
        {"CMD_SUCCESSFUL PR:1", true, 1},
        {"CMD_SUCCESSFUL PR:0", true, 0},
        {"CMD_SUCCESSFUL PR:2;", true, 2},
        {"CMD_SUCCESSFUL PR:15", true, 1}, // one character only
        {"CMD_SUCCESSFUL", true, 0},       // no "PR:" reads as 300 dpi
        {"CMD_SUCCESSFUL PR:", true, 0},
        {"CMD_SUCCESSFUL PR:x", true, 0},
        {"CMD_SUCCESSFUL PR:-1", true, 0},
        {"CMD_SUCCESSFUL PR:\xb9", true, 0}, // a byte above 127 is not a digit
        {"PR:1", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        long code = -99;
        EXPECT_EQ(c.found, readResolutionCode(c.reply, code));
        if (c.found) {
            EXPECT_EQ(c.code, code);
        }
    }
}

TEST(SupplyReplies, StatusReplies) {
    struct Case {
        std::string reply;
        bool found;
        std::string status;
    };
    const Case cases[] = {
        {"CMD_SUCCESSFUL ERR:1,2,3,32;x", true, "32"},
        {"CMD_SUCCESSFUL MEM:1 ERR:0,0,0,1024;", true, "1024"},
        {"CMD_SUCCESSFUL ERR:1,2,3,32,5;", true, "32,5"}, // raw text up to the ";"
        {"CMD_SUCCESSFUL ERR:1,2,3,;", true, ""},
        {"CMD_SUCCESSFUL ERR:1,2,3,32", false, ""}, // no ";"
        {"CMD_SUCCESSFUL ERR:1,2;3,32", false, ""}, // the ";" before the fourth field
        {"CMD_SUCCESSFUL ERR:1,2,3;", false, ""},
        {"CMD_SUCCESSFUL ERR 1,2,3,32;", false, ""},
        {"ERR:1,2,3,32;", false, ""},
        // The status goes on to the monitor as one argument, which must stay one line.
        {"CMD_SUCCESSFUL ERR:0,0,0,32\nPPD: DefaultResolution=600dpi\r\nATTR: x\r;", true,
         "32 PPD: DefaultResolution=600dpi  ATTR: x "},
        {"CMD_SUCCESSFUL ERR:1,2,3,3\0"
         "2;"s,
         true,
         "3\0"
         "2"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::string status = "previous";
        EXPECT_EQ(c.found, readStatusText(c.reply, status));
        if (c.found) {
            EXPECT_EQ(c.status, status);
        }
    }
}
