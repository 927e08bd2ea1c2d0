// SPDX-License-Identifier: Apache-2.0
#include "MemoryStream.h"

#include <cstdlib>
#include <stdexcept>

// open_memstream grows mBuffer as mFile is written. bytes() flushes first so that mSize covers
// everything, and the destructor closes before freeing.
MemoryStream::MemoryStream() : mFile(nullptr), mBuffer(nullptr), mSize(0) {
    mFile = open_memstream(&mBuffer, &mSize);
    if (!mFile) {
        throw std::runtime_error("open_memstream failed");
    }
}

MemoryStream::~MemoryStream() {
    fclose(mFile);
    free(mBuffer);
}

std::vector<uint8_t> MemoryStream::bytes() {
    fflush(mFile);
    return std::vector<uint8_t>(mBuffer, mBuffer + mSize);
}
