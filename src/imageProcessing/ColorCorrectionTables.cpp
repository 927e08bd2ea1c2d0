// SPDX-License-Identifier: Apache-2.0
#include "ColorCorrectionTables.h"

#include <algorithm>
#include <cstring>

namespace {

// A 1/128 sum to a byte: negative gives 0, beyond 16 bits full.
inline unsigned char scaled(int32_t sum) {
    // For example, a sum of 16384 gives 128, and 32767 gives 255.
    if (sum < 0) {
        return 0;
    }
    if (sum > 32767) {
        return 255;
    }
    return static_cast<unsigned char>(sum >> 7);
}

// White with a black byte of 0 passes through correctPixel unchanged and seeds transform's cache.
const unsigned char kWhite[4] = {255, 255, 255, 0};

} // namespace

void ColorCorrectionTables::build(const FacData& facData) {
    // There are FAC_COLORS x KINDS x 256 = 3072 entries, indexed (colour x 3 + kind) x 256 +
    // value.
    mTables.assign(std::size_t(FAC_COLORS) * KINDS * 256, 0);
    auto at = [this](int color, int kind, int value) -> int16_t& {
        return mTables[(std::size_t(color) * KINDS + kind) * 256 + value];
    };
    for (int x = 0; x < FAC_COLORS; ++x) {
        for (int j = 0; j < 256; ++j) {
            // The products are stored in 16 bits. The readers below take the principal back
            // unsigned, so products up to 65535 keep their value.
            at(x, PRINCIPAL, j) = int16_t(facData.principal[x] * j);
            at(x, GRAY, j) = int16_t(facData.gray[x] * j);
            const uint32_t curve = facData.curve[j];
            if (x == FAC_BLACK) {
                uint32_t weight = uint16_t(facData.gamma[FAC_BLACK]);
                // Black's curve entry is weight x c x (c + 1) / 256. For example, weight 128 and
                // curve 255 give 128 x 255 x 256 / 256 = 32640.
                at(x, CURVE, j) = int16_t(uint16_t((weight * curve * (curve + 1)) >> 8));
            } else {
                at(x, CURVE, j) = int16_t(int32_t(curve) * facData.gamma[x]);
            }
        }
    }
    // Only yellow, magenta and cyan (indexes 0 to 2) get per-pixel tables. Black's byte comes from
    // mBlack by grey component.
    for (int x = 0; x < 3; ++x) {
        for (int j = 0; j < 256; ++j) {
            mBase[x][j] = int32_t(uint16_t(entry(x, PRINCIPAL, j))) + entry(x, CURVE, j);
            mGray[x][j] = entry(x, GRAY, j);
        }
    }
    for (int f = 0; f < 256; ++f) {
        mBlack[f] = scaled(int32_t(uint16_t(entry(FAC_BLACK, PRINCIPAL, f))) +
                           int32_t(uint16_t(entry(FAC_BLACK, CURVE, f))));
    }
}

void ColorCorrectionTables::release() {
    std::vector<int16_t>().swap(mTables);
}

inline void ColorCorrectionTables::correctPixel(const unsigned char* in, unsigned char* out) const {
    if (std::memcmp(in, kWhite, 4) == 0) {
        std::memcpy(out, kWhite, 4);
        return;
    }
    // Inks are the inverted channels: blue gives yellow, green magenta, red cyan. f is the grey
    // common to all three, so each ink minus f stays within 0..255 as a table index.
    const int yellow = 255 - in[2];
    const int magenta = 255 - in[1];
    const int cyan = 255 - in[0];
    const int f = std::min({yellow, magenta, cyan});
    out[0] =
        static_cast<unsigned char>(255 - scaled(mBase[FAC_CYAN][cyan] - mGray[FAC_CYAN][cyan - f]));
    out[1] = static_cast<unsigned char>(
        255 - scaled(mBase[FAC_MAGENTA][magenta] - mGray[FAC_MAGENTA][magenta - f]));
    out[2] = static_cast<unsigned char>(
        255 - scaled(mBase[FAC_YELLOW][yellow] - mGray[FAC_YELLOW][yellow - f]));
    // A pixel that already carries a black byte keeps it; otherwise black is derived from the grey
    // component.
    out[3] = in[3] != 0 ? in[3] : mBlack[f];
}

void ColorCorrectionTables::transform(unsigned char* data, int pixels) const {
    if (mTables.empty()) {
        return;
    }
    // Pixels are compared and stored as whole words; the previous result is kept in a register.
    uint32_t cachedIn;
    // The cache starts as white mapped to white, which equals correctPixel's result for white.
    // Leading white pixels are therefore written without any lookup.
    std::memcpy(&cachedIn, kWhite, 4);
    uint32_t cachedOut = cachedIn;
    for (int i = 0; i < pixels; ++i) {
        unsigned char* pixel = data + std::size_t(i) * 4;
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        if (value != cachedIn) {
            cachedIn = value;
            unsigned char out[4];
            correctPixel(pixel, out);
            std::memcpy(&cachedOut, out, 4);
        }
        std::memcpy(pixel, &cachedOut, 4);
    }
}
