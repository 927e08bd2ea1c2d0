// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <vector>

// Pixel rules shared by a single line and by the rows of a panel: a pixel is a heat value
// (0 prints nothing, 255 is full heat), and a line stays blank until a value above its blank
// threshold is written into it.

// Stores `value` at `column` when the column lies in the line (negative columns and columns at
// or past the width are dropped). True when the value counts as printed, which makes the line
// non-blank for good.
inline bool storeHeatValue(unsigned char* line, int width, int column, unsigned char value,
                           int blankThreshold) {
    if (column < 0 || column >= width) {
        return false;
    }
    line[column] = value;
    return value > blankThreshold;
}

// The pixel at `column`, or 0 (nothing printed) outside the line.
inline unsigned char loadHeatValue(const unsigned char* line, int width, int column) {
    return (column < 0 || column >= width) ? 0 : line[column];
}

// Copies a whole line of `width` bytes into the caller's buffer and returns the width; a buffer
// smaller than the line is logged and fails with ERROR_BUFFER_TOO_SMALL, leaving it untouched.
int copyLineData(const unsigned char* line, int width, unsigned char* buffer, int size);

// One raster line of one panel.
class PanelLine {
public:
    // A negative width fails with ERROR_INVALID_ARGUMENT.
    PanelLine(int width, int blankThreshold);

    unsigned char getPixel(int column) const {
        return loadHeatValue(mPixels.data(), mLineSize, column);
    }
    void setPixel(int column, unsigned char value) {
        if (storeHeatValue(mPixels.data(), mLineSize, column, value, mBlankThreshold)) {
            mBlank = false;
        }
    }
    bool isBlank() const { return mBlank; }

    int getLineData(unsigned char* buffer, int size) const {
        return copyLineData(mPixels.data(), mLineSize, buffer, size);
    }

private:
    int mLineSize;
    std::vector<unsigned char> mPixels;
    bool mBlank;
    int mBlankThreshold;
};
