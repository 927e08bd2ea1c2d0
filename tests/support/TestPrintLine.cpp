// SPDX-License-Identifier: Apache-2.0
#include "TestPrintLine.h"

#include <utility>

// Wraps a PrintLine record of one line around a byte vector that it owns. The factories fill the
// bytes for 32-, 8- or 1-bit pixels. get() sets pData on each call, so the pointer matches this
// object's vector even after a copy.
TestPrintLine::TestPrintLine(int imageType, int width, int bpp, std::vector<unsigned char> bytes)
    : mBytes(std::move(bytes)), mRecord() {
    mRecord.iLineCount = 1;
    mRecord.iWidth = width;
    mRecord.iBpp = bpp;
    mRecord.iImageType = imageType;
}

TestPrintLine TestPrintLine::rgb(int imageType, int width, uint8_t red, uint8_t green, uint8_t blue,
                                 uint8_t black) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < width; ++i) {
        bytes.insert(bytes.end(), {red, green, blue, black});
    }
    return TestPrintLine(imageType, width, 32, std::move(bytes));
}

TestPrintLine TestPrintLine::bytes(int imageType, std::vector<unsigned char> values) {
    const int width = int(values.size());
    return TestPrintLine(imageType, width, 8, std::move(values));
}

TestPrintLine TestPrintLine::bits(int imageType, int width, std::vector<unsigned char> packed) {
    // Ten pixels need two bytes: extra bytes are dropped and missing bytes are zero-filled.
    packed.resize(std::size_t(width + 7) / 8, 0);
    return TestPrintLine(imageType, width, 1, std::move(packed));
}

void TestPrintLine::setPixel(int i, uint8_t red, uint8_t green, uint8_t blue, uint8_t black) {
    // Four bytes per pixel: pixel 2 occupies bytes 8 to 11.
    unsigned char* px = mBytes.data() + std::size_t(i) * 4;
    px[0] = red;
    px[1] = green;
    px[2] = blue;
    px[3] = black;
}

PrintLine* TestPrintLine::get() {
    mRecord.pData = mBytes.data();
    return &mRecord;
}
