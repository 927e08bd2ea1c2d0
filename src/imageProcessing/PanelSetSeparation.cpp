// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>

#include "Logging.h"
#include "PanelSet.h"

#include "RdfException.h"
#include <optional>

// The separation routines: one print line onto line mCurrentLine of the side's panels. Every
// setting and panel index they use was looked up before the line; the pixel loops only read
// bytes and write heat values.

namespace {

[[noreturn]] void failOnly32(int bpp) {
    RDF_LOG("pLine->iBpp=%i but we support only 32 bpp for this function", bpp);
    throw RdfException(ERROR_INVALID_ARGUMENT);
}

[[noreturn]] void failOnly8And32(int bpp) {
    RDF_LOG("pLine->iBpp=%i but we support only 8 and 32 bpp for this function", bpp);
    throw RdfException(ERROR_INVALID_ARGUMENT);
}

[[noreturn]] void failOnly1And8And32(int bpp) {
    RDF_LOG("pLine->iBpp=%i but we support only 1, 8 and 32 bpp for this function", bpp);
    throw RdfException(ERROR_INVALID_ARGUMENT);
}

bool isByteOrPixel(int bpp) {
    return bpp == 8 || bpp == 32;
}

bool isSupportedDepth(int bpp) {
    return bpp == 1 || bpp == 8 || bpp == 32;
}

// Bytes of 32-bit pixel i, in memory order; the caller's buffer may have any alignment.
inline const unsigned char* pixelAt(const PrintLine* line, int i) {
    return line->pData + static_cast<std::size_t>(i) * 4;
}

// Whether pixel i of a mono or mask line is on: a non-zero black byte (32 bits, mono), a
// non-zero byte (8 bits) or its bit, the leftmost pixel in bit 7 (1 bit).
inline bool bitAt(const PrintLine* line, int i) {
    return ((line->pData[i >> 3] >> (7 - (i & 7))) & 1) != 0;
}

inline bool anyByteSet(const unsigned char* pixel) {
    return (pixel[0] | pixel[1] | pixel[2] | pixel[3]) != 0;
}

} // namespace

// One line of a mask panel, as the separation sees it: columns outside the mask are unset.
class PanelSet::MaskRow {
public:
    MaskRow() : mRow(nullptr), mOffset(0), mFirst(0), mEnd(0) {}
    // Pixels i whose mask column i + offset lies in 0 .. width - 1 are worked out here once, so
    // that a pixel costs one range test and, inside the range, one read.
    MaskRow(const unsigned char* row, int width, int offset)
        : mRow(row), mOffset(offset), mFirst(0), mEnd(0) {
        const long long first = std::max(0LL, -(long long)offset);
        const long long end = std::min((long long)INT_MAX, (long long)width - offset);
        if (row != nullptr && first < end) {
            mFirst = int(first);
            mEnd = int(end);
        }
    }

    // Pixel i (never negative) of the print line, whose mask column is i + offset.
    bool isSet(int i) const { return i >= mFirst && i < mEnd && mRow[(long long)i + mOffset] != 0; }

    // Whether every pixel first .. end - 1 has a mask column, or there is no mask: then
    // test<true> may skip the range test of isSet().
    bool covers(int first, int end) const {
        return mRow == nullptr || (first >= mFirst && end <= mEnd);
    }
    template <bool kCovered> bool test(int i) const {
        if constexpr (kCovered) {
            return mRow != nullptr && mRow[(long long)i + mOffset] != 0;
        } else {
            return isSet(i);
        }
    }

    // Whether pixels first .. end - 1 are all masked.
    bool coversAll(int first, int end) const {
        for (int i = first; i < end; ++i) {
            if (!isSet(i)) {
                return false;
            }
        }
        return true;
    }

private:
    const unsigned char* mRow;
    int mOffset;
    int mFirst; // pixels mFirst .. mEnd - 1 have a mask column
    int mEnd;
};

PanelSet::Span PanelSet::spanOf(const PrintLine* line) const {
    const long long shift = (long long)mHorizontalStart + mImageOffset;
    const long long first = std::max(0LL, mImageRect.left - shift);
    const long long end = std::min((long long)line->iWidth, mImageRect.right - shift);
    Span span;
    span.shift = int(shift);
    span.first = int(first);
    span.end = int(std::max(first, end));
    return span;
}

PanelSet::MaskRow PanelSet::printAreaMaskRow() const {
    if (!mUsePrintAreaMask) {
        return MaskRow();
    }
    return MaskRow(mPrintAreaMask->getLinePixels(mCurrentLine), mPrintAreaMask->getLineWidth(),
                   mHorizontalStart - mImageAreaLeft);
}

PanelSet::MaskRow PanelSet::kPanelAreaMaskRow() const {
    return MaskRow(mKPanelAreaMask->getLinePixels(mCurrentLine), mKPanelAreaMask->getLineWidth(),
                   mHorizontalStart - mImageAreaLeft);
}

// Yellow, magenta and cyan from the inverted red, green and blue; with kBlack the fourth byte
// goes to the black dye-sub panel as it is.
template <bool kBlack>
void PanelSet::ripDyeSubColours(int y, int m, int c, int k, const PrintLine* line) {
    if (line->iBpp != 32) {
        failOnly32(line->iBpp);
    }
    const Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    Panel* yellow = getPanel(y);
    Panel* magenta = getPanel(m);
    Panel* cyan = getPanel(c);
    const MaskRow mask = printAreaMaskRow();
    const int row = mCurrentLine;
    Panel::LineWriter yellowRow(*yellow, row);
    Panel::LineWriter magentaRow(*magenta, row);
    Panel::LineWriter cyanRow(*cyan, row);
    std::optional<Panel::LineWriter> blackRow;
    if constexpr (kBlack) {
        blackRow.emplace(*getPanel(k), row);
    }
    for (int i = span.first; i < span.end; ++i) {
        if (mask.isSet(i)) {
            continue;
        }
        const unsigned char* px = pixelAt(line, i);
        const int column = i + span.shift;
        cyanRow.set(column, uint8_t(255 - px[0]));
        magentaRow.set(column, uint8_t(255 - px[1]));
        yellowRow.set(column, uint8_t(255 - px[2]));
        if constexpr (kBlack) {
            blackRow->set(column, px[3]);
        }
    }
}

void PanelSet::ripDyeSub4Color(int y, int m, int c, int k, const PrintLine* line) {
    ripDyeSubColours<true>(y, m, c, k, line);
}

void PanelSet::ripDyeSub3Color(int y, int m, int c, const PrintLine* line) {
    ripDyeSubColours<false>(y, m, c, -1, line);
}

void PanelSet::ripDyeSub3Color1Resin(int y, int m, int c, int k, const PrintLine* line) {
    if (line->iBpp != 32) {
        failOnly32(line->iBpp);
    }
    mSettings.needBlackExtraction(mProperties, mBackSide);
    const Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    Panel* yellow = getPanel(y);
    Panel* magenta = getPanel(m);
    Panel* cyan = getPanel(c);
    Panel* resin = getPanel(k);
    const MaskRow mask = printAreaMaskRow();
    const MaskRow kMask = kPanelAreaMaskRow();
    const int row = mCurrentLine;
    const bool colourLine = row < yellow->getLineCount();
    const bool blackByteIsResin = line->iImageType == IMAGE_TYPE_COLOR_RESIN_BLACK;
    const unsigned redThreshold = mSettings.redThreshold;
    const unsigned greenThreshold = mSettings.greenThreshold;
    const unsigned blueThreshold = mSettings.blueThreshold;
    const bool ymcUnderK = mSettings.ymcUnderK;
    Panel::LineWriter yellowRow(*yellow, row);
    Panel::LineWriter magentaRow(*magenta, row);
    Panel::LineWriter cyanRow(*cyan, row);
    Panel::LineWriter resinRow(*resin, row);
    // The loop comes in two forms: one that checks every mask and panel column, and one for the
    // usual line whose span lies inside all of them, checked here once.
    auto separate = [&](auto coveredTag) {
        constexpr bool kCovered = decltype(coveredTag)::value;
        for (int i = span.first; i < span.end; ++i) {
            if (mask.test<kCovered>(i)) {
                continue;
            }
            const unsigned char* px = pixelAt(line, i);
            const int column = i + span.shift;
            if (!kMask.test<kCovered>(i) && px[0] <= redThreshold && px[1] <= greenThreshold &&
                px[2] <= blueThreshold) {
                resinRow.put<kCovered>(column, 255);
                if (!ymcUnderK) {
                    continue;
                }
            }
            if (colourLine) {
                cyanRow.put<kCovered>(column, uint8_t(255 - px[0]));
                magentaRow.put<kCovered>(column, uint8_t(255 - px[1]));
                yellowRow.put<kCovered>(column, uint8_t(255 - px[2]));
            }
            if (blackByteIsResin && px[3] <= 63) {
                resinRow.put<kCovered>(column, 255);
            }
        }
    };
    const int from = span.first + span.shift;
    const int end = span.end + span.shift;
    const bool covered =
        mask.covers(span.first, span.end) && kMask.covers(span.first, span.end) &&
        resinRow.covers(from, end) &&
        (!colourLine || (cyanRow.covers(from, end) && magentaRow.covers(from, end) &&
                         yellowRow.covers(from, end)));
    if (covered) {
        separate(std::true_type());
    } else {
        separate(std::false_type());
    }
}

void PanelSet::ripDyeSub1Color(int p, const PrintLine* line) {
    const Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    const MaskRow mask = printAreaMaskRow();
    if (!isByteOrPixel(line->iBpp)) {
        // Masked pixels are skipped before their depth is looked at.
        if (mask.coversAll(span.first, span.end)) {
            return;
        }
        failOnly8And32(line->iBpp);
    }
    Panel* panel = getPanel(p);
    const int row = mCurrentLine;
    const bool rgb = line->iBpp == 32;
    for (int i = span.first; i < span.end; ++i) {
        if (mask.isSet(i)) {
            continue;
        }
        uint8_t value;
        if (rgb) {
            const unsigned char* px = pixelAt(line, i);
            value = mLumin.toGray(px[0], px[1], px[2]);
        } else {
            value = line->pData[i];
        }
        panel->setPixel(row, i + span.shift, value);
    }
}

void PanelSet::ripDyeSub1(int p, const PrintLine* line) {
    if (isByteOrPixel(line->iBpp)) {
        ripDyeSub1Color(p, line);
    } else {
        ripResin1Mono(p, line);
    }
}

void PanelSet::ripResin1(int p, const PrintLine* line) {
    if (isByteOrPixel(line->iBpp)) {
        ripResin1Color(p, line);
    } else {
        ripResin1Mono(p, line);
    }
}

void PanelSet::ripResin1Color(int p, const PrintLine* line) {
    if (!isByteOrPixel(line->iBpp)) {
        failOnly8And32(line->iBpp);
    }
    mSettings.needResinDither(mProperties);
    if (mSettings.errorDiffusion) {
        ripResin1ColorErrDiff(p, line);
    } else {
        ripResin1ColorOrdered(p, line);
    }
}

void PanelSet::ripResin1ColorOrdered(int p, const PrintLine* line) {
    const Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    if (!isByteOrPixel(line->iBpp)) {
        failOnly8And32(line->iBpp);
    }
    Panel* panel = getPanel(p);
    const MaskRow mask = printAreaMaskRow();
    const int row = mCurrentLine;
    const bool rgb = line->iBpp == 32;
    for (int i = span.first; i < span.end; ++i) {
        uint8_t value;
        if (rgb) {
            const unsigned char* px = pixelAt(line, i);
            value = whiteThresholded(mLumin.toGray(px[0], px[1], px[2]));
        } else {
            value = whiteThresholded(line->pData[i]);
        }
        const int column = i + span.shift;
        if (value >= mDitherMatrix.threshold(row, column) && !mask.isSet(i)) {
            panel->setPixel(row, column, 255);
        }
    }
}

void PanelSet::ripResin1ColorErrDiff(int p, const PrintLine* line) {
    Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    if (!isByteOrPixel(line->iBpp)) {
        failOnly8And32(line->iBpp);
    }
    // The span lies inside the image area, which the rows cover; this only guards the rows.
    span.end = std::min(span.end, span.first + mErrorRows.width());
    Panel* panel = getPanel(p);
    const MaskRow mask = printAreaMaskRow();
    const int row = mCurrentLine;
    const bool rgb = line->iBpp == 32;
    ErrorDiffusionLine diffusion(mErrorRows);
    for (int i = span.first; i < span.end; ++i) {
        uint8_t value;
        if (rgb) {
            const unsigned char* px = pixelAt(line, i);
            value = whiteThresholded(mLumin.toGray(px[0], px[1], px[2]));
        } else {
            value = whiteThresholded(line->pData[i]);
        }
        // A masked pixel still passes its error on; it only stays unprinted.
        if (diffusion.next(value) && !mask.isSet(i)) {
            panel->setPixel(row, i + span.shift, 255);
        }
    }
}

void PanelSet::ripResin1Mono(int p, const PrintLine* line) {
    const Span span = spanOf(line);
    if (span.empty()) {
        return;
    }
    const MaskRow mask = printAreaMaskRow();
    if (!isSupportedDepth(line->iBpp)) {
        // Masked pixels are skipped before their depth is looked at.
        if (mask.coversAll(span.first, span.end)) {
            return;
        }
        failOnly1And8And32(line->iBpp);
    }
    Panel* panel = getPanel(p);
    const int row = mCurrentLine;
    const int bpp = line->iBpp;
    for (int i = span.first; i < span.end; ++i) {
        if (mask.isSet(i)) {
            continue;
        }
        bool on;
        if (bpp == 32) {
            on = pixelAt(line, i)[3] != 0;
        } else if (bpp == 8) {
            on = line->pData[i] != 0;
        } else {
            on = bitAt(line, i);
        }
        panel->setPixel(row, i + span.shift, on ? 255 : 0);
    }
}

void PanelSet::ripExclusionary(Panel* mask, const PrintLine* line) {
    const int count = std::min(mask->getLineWidth(), line->iWidth);
    if (count <= 0) {
        return;
    }
    if (!isSupportedDepth(line->iBpp)) {
        failOnly1And8And32(line->iBpp);
    }
    const int row = mCurrentLine;
    const int bpp = line->iBpp;
    for (int i = 0; i < count; ++i) {
        bool set;
        if (bpp == 32) {
            set = anyByteSet(pixelAt(line, i));
        } else if (bpp == 8) {
            set = line->pData[i] != 0;
        } else {
            set = bitAt(line, i);
        }
        if (set) {
            mask->setPixel(row, i, 255);
        }
    }
}
