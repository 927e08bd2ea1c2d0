// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "PrintLine.h"

namespace {

// A one-line colour record of the given width and depth, with every other field zeroed, used only
// for stride checks.
PrintLine lineOf(int32_t width, int32_t bpp) {
    PrintLine line{};
    line.iLineCount = 1;
    line.iWidth = width;
    line.iBpp = bpp;
    line.iImageType = IMAGE_TYPE_COLOR;
    return line;
}

} // namespace

TEST(PrintLine, FieldsInRecordOrder) {
    static_assert(offsetof(PrintLine, iLineCount) == 0, "line count first");
    static_assert(offsetof(PrintLine, iWidth) == 4, "width second");
    // Width at offset 4 and depth at 16 leave bytes 8 to 15 for the two reserved words that C
    // callers fill in positionally.
    static_assert(offsetof(PrintLine, iBpp) == 16, "two reserved words before the depth");
    static_assert(offsetof(PrintLine, iImageType) == 20, "image type after the depth");
    // The pointer only has to come after the image type; its alignment may add padding, which is
    // why this is >= and not ==.
    static_assert(offsetof(PrintLine, pData) >= 24, "pixel pointer last");
    SUCCEED();
}

TEST(PrintLine, ImageTypeCodes) {
    EXPECT_EQ(16, IMAGE_TYPE_COLOR);
    EXPECT_EQ(17, IMAGE_TYPE_COLOR_RESIN_BLACK);
    EXPECT_EQ(32, IMAGE_TYPE_RESIN_BLACK);
    EXPECT_EQ(33, IMAGE_TYPE_F_PANEL);
    EXPECT_EQ(34, IMAGE_TYPE_I_PANEL);
    EXPECT_EQ(48, IMAGE_TYPE_PRINT_AREA_MASK);
    EXPECT_EQ(49, IMAGE_TYPE_K_PANEL_MASK);
    EXPECT_EQ(64, IMAGE_TYPE_RESIN_SCRAMBLE_1);
    EXPECT_EQ(65, IMAGE_TYPE_RESIN_SCRAMBLE_2);
}

TEST(PrintLine, StrideIsWholeBytesPerLine) {
    struct Case {
        int32_t width, bpp;
        int64_t stride;
    };
    // Stride is width times depth, rounded up to whole bytes. Ten one-bit pixels are 10 bits, so 2
    // bytes; nine also need 2; eight fit in exactly 1. A width of zero or below gives 0, and
    // 0x7fffffff pixels of 32 bits need a 64-bit result.
    const Case cases[] = {
        {10, 1, 2},   {8, 1, 1},  {9, 1, 2},   {10, 8, 10},
        {10, 32, 40}, {0, 32, 0}, {-5, 32, 0}, {0x7fffffff, 32, int64_t{0x7fffffff} * 4},
    };
    for (const Case& c : cases) {
        PrintLine line = lineOf(c.width, c.bpp);
        EXPECT_EQ(c.stride, printLineStride(&line)) << c.width << " x " << c.bpp;
    }
}

TEST(PrintLine, ThreeOneBitLinesOfTenPixelsStartTwoBytesApart) {
    unsigned char pixels[6] = {0x80, 0, 0x40, 0, 0x20, 0};
    PrintLine line = lineOf(10, 1);
    line.iLineCount = 3;
    line.pData = pixels;
    // With a stride of 2, the second of the three lines starts at pixels[2]; its 0x40 marks that
    // line.
    const unsigned char* second = line.pData + printLineStride(&line);
    EXPECT_EQ(pixels + 2, second);
    EXPECT_EQ(0x40, *second);
}
