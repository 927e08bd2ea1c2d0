// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <vector>

#include "FacData.h"

// The lookup tables of the algebraic colour correction and the per-pixel transform over them.
// Built once per card side from the merged coefficients; a pixel costs at most nine reads.
class ColorCorrectionTables {
public:
    // Kinds of table per colour.
    enum Kind { PRINCIPAL = 0, CURVE = 1, GRAY = 2, KINDS = 3 };

    void build(const FacData& facData);
    void release();
    bool empty() const { return mTables.empty(); }

    // T[colour][kind][value], as stored (16 bits).
    int16_t entry(int color, int kind, int value) const {
        return mTables[(std::size_t(color) * KINDS + kind) * 256 + value];
    }

    // Corrects `pixels` 32-bit pixels in place: red, green, blue become the inverted corrected
    // cyan, magenta and yellow, the fourth byte the black amount. Runs of one pixel value reuse
    // the previous result.
    void transform(unsigned char* data, int pixels) const;

private:
    void correctPixel(const unsigned char* in, unsigned char* out) const;

    std::vector<int16_t> mTables; // 12 x 256
    // What the pixel loop reads, derived from mTables by build(): per ink colour the principal
    // (read unsigned) plus curve term, and the grey term; the black byte per grey component.
    int32_t mBase[3][256] = {};
    int32_t mGray[3][256] = {};
    unsigned char mBlack[256] = {};
};
