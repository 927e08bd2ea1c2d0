// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "LuminanceTable.h"

TEST(LuminanceTable, DefaultLevels) {
    LuminanceTable table;
    EXPECT_EQ(0, table.toGray(255, 255, 255));
    EXPECT_EQ(255, table.toGray(0, 0, 0));
    EXPECT_EQ(255 - ((77 * 255) >> 8), table.toGray(255, 0, 0));
    EXPECT_EQ(179, table.toGray(255, 0, 0));
    EXPECT_EQ(255 - ((77 * 128 + 151 * 128 + 28 * 128) >> 8), table.toGray(128, 128, 128));
}

TEST(LuminanceTable, ProductsWrapAt16Bits) {
    LuminanceTable table;
    // 255 x 300 = 76500 keeps 76500 - 65536 = 10964 in its table entry.
    table.build(300, 0, 0);
    EXPECT_EQ(255 - ((10964 >> 8) & 0xFF), table.toGray(255, 0, 0));
    // The sum of three entries keeps only bits 8..15.
    table.build(256, 256, 256);
    EXPECT_EQ(255 - ((3 * 256 * 200 >> 8) & 0xFF), table.toGray(200, 200, 200));
}
