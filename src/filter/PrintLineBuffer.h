// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>

#include "PrintLine.h"

// The one print line that a page's steps build all their lines in: the record and room for one
// line of 32-bit pixels (the widest line a page sends). Made once per page.
class PrintLineBuffer {
public:
    // Room for `width` 32-bit pixels; null when that much memory cannot be had.
    static std::unique_ptr<PrintLineBuffer> create(unsigned width);

    // Points the record at the pixel bytes as one line of `width` pixels of `bpp` bits.
    PrintLine& line(int width, int bpp, int imageType);

private:
    explicit PrintLineBuffer(std::unique_ptr<unsigned char[]> pixels);

    PrintLine mRecord;
    std::unique_ptr<unsigned char[]> mPixels;
};
