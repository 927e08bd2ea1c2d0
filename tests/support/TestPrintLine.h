// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <vector>

#include "PrintLine.h"

// A one-line print-line record that owns its pixel bytes.
class TestPrintLine {
public:
    TestPrintLine(int imageType, int width, int bpp, std::vector<unsigned char> bytes);

    // Width pixels of red, green, blue and black bytes.
    static TestPrintLine rgb(int imageType, int width, uint8_t red, uint8_t green, uint8_t blue,
                             uint8_t black = 0);
    // One byte per pixel.
    static TestPrintLine bytes(int imageType, std::vector<unsigned char> values);
    // One bit per pixel, the leftmost pixel in bit 7 of the first byte.
    static TestPrintLine bits(int imageType, int width, std::vector<unsigned char> packed);

    // Pixel i of a 32-bit line.
    void setPixel(int i, uint8_t red, uint8_t green, uint8_t blue, uint8_t black = 0);
    const std::vector<unsigned char>& data() const { return mBytes; }

    // The record, pointing at this line's bytes.
    PrintLine* get();

private:
    std::vector<unsigned char> mBytes;
    PrintLine mRecord;
};
