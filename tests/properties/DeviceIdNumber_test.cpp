// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>

#include "DeviceIdNumber.h"

// Reads in base 10 only, after leading spaces and an optional sign, and stops at the first
// non-digit. "0x10" gives 0 and "08" gives 8. No digits give 0, and values beyond int clamp to
// INT_MAX or INT_MIN.
TEST(DeviceIdNumberTest, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        int number;
    };
    for (Case c :
         {Case{"7", 7}, Case{"12abc", 12}, Case{"  -12 patches", -12}, Case{"+5", 5}, Case{"A1", 0},
          Case{"", 0}, Case{"0x10", 0}, Case{"08", 8}, Case{"2147483647", INT_MAX},
          Case{"-2147483648", INT_MIN}, Case{"2147483648", INT_MAX}, Case{"-2147483649", INT_MIN},
          Case{"99999999999999999999999", INT_MAX}, Case{"-99999999999", INT_MIN}}) {
        EXPECT_EQ(leadingDecimalNumber(c.text), c.number) << '"' << c.text << '"';
    }
}
