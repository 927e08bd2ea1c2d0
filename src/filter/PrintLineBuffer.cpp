// SPDX-License-Identifier: Apache-2.0
#include "PrintLineBuffer.h"

#include <cstdint>
#include <new>

std::unique_ptr<PrintLineBuffer> PrintLineBuffer::create(unsigned width) {
    const uint64_t size = static_cast<uint64_t>(width) * 4;
    if (size > SIZE_MAX) {
        return nullptr;
    }
    // One byte at least, so that a page of width 0 still has a valid pointer to hand on.
    std::unique_ptr<unsigned char[]> pixels(
        new (std::nothrow) unsigned char[size > 0 ? size : 1]());
    if (!pixels) {
        return nullptr;
    }
    return std::unique_ptr<PrintLineBuffer>(new (std::nothrow) PrintLineBuffer(std::move(pixels)));
}

PrintLineBuffer::PrintLineBuffer(std::unique_ptr<unsigned char[]> pixels)
    : mRecord(), mPixels(std::move(pixels)) {}

PrintLine& PrintLineBuffer::line(int width, int bpp, int imageType) {
    mRecord.iLineCount = 1;
    mRecord.iWidth = width;
    mRecord.iBpp = bpp;
    mRecord.iImageType = imageType;
    mRecord.pData = mPixels.get();
    return mRecord;
}
