// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>
#include <sys/types.h>

#include <cstddef>
#include <vector>

// The document CUPS names to the first filter of a chain, opened for reading: its descriptor, or
// -1 with errno set. A folder opens but cannot be read: it is refused here (EISDIR), so that the
// job names it rather than an unreadable raster.
int openRasterDocument(const char* path);

// The job's raster read through the CUPS raster library from a descriptor, with watch kept on the
// input: the library takes a page header it refuses and an input that ends inside a header alike
// for the end of the raster, and only the input tells them apart from a raster that is over.
class RasterInput {
public:
    explicit RasterInput(int descriptor);
    // Closes the raster, not the descriptor.
    ~RasterInput();
    RasterInput(const RasterInput&) = delete;
    RasterInput& operator=(const RasterInput&) = delete;

    // Null when the start of the stream cannot be read.
    cups_raster_t* raster() const { return mRaster; }

    // The bytes the library has taken so far. No byte waits unseen in the library's own buffer:
    // when it asks to fill that buffer it is given one byte, so what it has taken it has used.
    unsigned long long bytesTaken() const { return mTaken; }
    // Whether the input has ended (or failed) with nothing taken since `taken` bytes: a header
    // that could not be read there is the end of the raster.
    bool endedAt(unsigned long long taken) const { return mEnded && mTaken == taken; }

private:
    static ssize_t read(void* context, unsigned char* buffer, size_t length);
    bool fill();

    int mDescriptor;
    std::vector<unsigned char> mBuffer;
    size_t mAt = 0;
    size_t mEnd = 0;
    unsigned long long mTaken = 0;
    bool mEnded = false;
    cups_raster_t* mRaster = nullptr;
};
