// SPDX-License-Identifier: Apache-2.0
#include "Panel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "PanelStorage.h"
#include "RdfException.h"

// Delegates with blank threshold 0, so writing any nonzero heat value makes a line non-blank.
Panel::Panel(int lineCount, int lineWidth) : Panel(lineCount, lineWidth, 0, 0, false) {}

Panel::Panel(int lineCount, int lineWidth, int blankThreshold, int ribbonIndex, bool backSide)
    : mPixels(), mLineBlank(), mLineCount(lineCount), mLineWidth(lineWidth),
      mBlankThreshold(blankThreshold), mMaxPrintLines(0), mRibbonIndex(ribbonIndex),
      mBackSide(backSide), mCurrentLine(0), mIdxFirstDataLine(0), mIdxLastDataLine(-1),
      mHalfPanel(false), mPanelSupport() {
    // Negative sizes are rejected before any storage is taken; a zero line count or width is
    // accepted and gives an empty panel whose last data line is -1.
    if (lineCount < 0 || lineWidth < 0) {
        RDF_LOG("Panel size = %i lines of %i pixels", lineCount, lineWidth);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // Only now, so that the lowest int never reaches the subtraction.
    mIdxLastDataLine = lineCount - 1;
    // Both sizes are widened to size_t before multiplying, so the product is not taken in int; the
    // buffer comes from PanelStorage and is handed back to it in the destructor.
    mPixels = PanelStorage::take(static_cast<std::size_t>(lineCount) *
                                 static_cast<std::size_t>(lineWidth));
    // Every line starts blank (1); a write above the threshold clears its flag, and nothing in
    // this class sets it back.
    mLineBlank.assign(static_cast<std::size_t>(lineCount), 1);
}

Panel::~Panel() {
    // Returns the pixel buffer to PanelStorage, leaving mPixels moved-from.
    PanelStorage::give(std::move(mPixels));
}

// Shared failure path of checkLine; it always throws, after logging which bound the line broke.
void Panel::failLine(int line) const {
    if (line < 0) {
        RDF_LOG("Line = %i < 0, panel length = %i", line, mLineCount);
    } else {
        RDF_LOG("Line = %i >= panel length = %i", line, mLineCount);
    }
    throw RdfException(ERROR_INVALID_ARGUMENT);
}

// Clips [from, from + count) to the line in long long, so from + count cannot overflow: from -3,
// count 10, width 5 copies values[3..7] to columns 0..4.
void Panel::setLinePixels(int line, int from, const unsigned char* values, int count) {
    // The line is checked before clipping, so a bad line fails even when nothing would be copied.
    unsigned char* pixels = linePixels(line);
    const long long begin = std::max<long long>(from, 0);
    const long long end = std::min<long long>(static_cast<long long>(from) + count, mLineWidth);
    if (begin >= end) {
        return;
    }
    const unsigned char* source = values + (begin - from);
    const std::size_t length = static_cast<std::size_t>(end - begin);
    std::memcpy(pixels + begin, source, length);
    // A line that is no longer blank stays so; only a blank one needs looking at.
    unsigned char& blank = mLineBlank[static_cast<std::size_t>(line)];
    if (blank && std::any_of(source, source + length,
                             [this](unsigned char v) { return v > mBlankThreshold; })) {
        blank = 0;
    }
}

// Only the four process colours and Color count as image panels; any other colour gives false.
bool Panel::isImagePanel() const {
    switch (getColor()) {
    case EnumPanelColor::Cyan:
    case EnumPanelColor::Magenta:
    case EnumPanelColor::Yellow:
    case EnumPanelColor::Black:
    case EnumPanelColor::Color:
        return true;
    default:
        return false;
    }
}

// Scans every line flag; a panel with zero lines counts as blank.
bool Panel::isBlank() const {
    for (unsigned char blank : mLineBlank) {
        if (!blank) {
            return false;
        }
    }
    return true;
}

// Only the upper bound is checked; 0 or a negative n sets no limit, because updateIdxLastDataLine
// tests mMaxPrintLines > 0.
void Panel::setMaxPrintLines(int n) {
    if (n >= mLineCount) {
        RDF_LOG("MaxPrintLines = %i >= panel length = %i", n, mLineCount);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    mMaxPrintLines = n;
}

void Panel::updateIdxLastDataLine() {
    for (int line = mLineCount - 1; line >= 0; --line) {
        if (!mLineBlank[static_cast<std::size_t>(line)]) {
            mIdxLastDataLine = line;
            break;
        }
    }
    // Half panels print only their own length from the first data line on.
    if (mMaxPrintLines > 0 && mIdxFirstDataLine + mMaxPrintLines < mIdxLastDataLine) {
        mIdxLastDataLine = mIdxFirstDataLine + mMaxPrintLines;
    }
}

// Call after the pixels are written and after setMaxPrintLines, since the limit is measured from
// the first data line found here; with no data the old first index stays.
void Panel::updateIdxFirstAndLastDataLine() {
    for (int line = 0; line < mLineCount; ++line) {
        if (!mLineBlank[static_cast<std::size_t>(line)]) {
            mIdxFirstDataLine = line;
            break;
        }
    }
    updateIdxLastDataLine();
}

// The cursor can only be placed on a line that getNextLine would still return.
void Panel::rewindPanel(int line) {
    if (line < 0 || line >= mLineCount || line > mIdxLastDataLine) {
        RDF_LOG("Offset to big = %i, mLineCount = %i, mIdxLastDataLine = %i", line, mLineCount,
                mIdxLastDataLine);
        throw RdfException(ERROR_END_OF_PANEL);
    }
    mCurrentLine = line;
}

// Past the last data line the cursor does not move, so repeated calls keep returning 0 with *done
// true.
int Panel::getNextLine(unsigned char* buffer, int size, bool* done) {
    if (mCurrentLine < mLineCount && mCurrentLine <= mIdxLastDataLine) {
        // The copy fails before anything changes when the buffer is too small.
        int width = copyLineData(linePixels(mCurrentLine), mLineWidth, buffer, size);
        if (done != nullptr) {
            *done = false;
        }
        // Advances only after a successful copy, so a call can be repeated with a larger buffer.
        ++mCurrentLine;
        return width;
    }
    if (done != nullptr) {
        *done = true;
    }
    if (mCurrentLine <= mLineCount) {
        return 0;
    }
    RDF_LOG("No more panel lines = %i", mCurrentLine);
    throw RdfException(ERROR_END_OF_PANEL);
}
