// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>

// Line access for the end-of-page corrections over a plain bitmap of contiguous rows. A panel
// offers the same two operations (read a line, store a run of values into a line), so one
// correction serves both.
class BitmapRows {
public:
    BitmapRows(uint8_t* pixels, int width) : mPixels(pixels), mWidth(width) {}

    int width() const { return mWidth; }
    const uint8_t* line(int y) const { return mPixels + static_cast<std::ptrdiff_t>(y) * mWidth; }
    void store(int y, int from, const uint8_t* values, int count) {
        uint8_t* row = mPixels + static_cast<std::ptrdiff_t>(y) * mWidth + from;
        for (int i = 0; i < count; ++i) {
            row[i] = values[i];
        }
    }

private:
    uint8_t* mPixels;
    int mWidth;
};
