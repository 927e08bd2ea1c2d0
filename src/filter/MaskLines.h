// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "FilterJob.h"
#include "PrintLineBuffer.h"

// One rectangle of a mask: the pixels x, y with left <= x < right and top <= y < bottom. Made
// from an origin and a length in 64 bits, so that no setting overflows; a length of zero or
// less covers nothing.
struct MaskArea {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    static MaskArea fromOriginAndLength(int64_t x, int64_t y, int64_t width, int64_t height);
    bool covers(int64_t x, int64_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// A side's mask as its settings define it, read once per page.
struct MaskSettings {
    enum class Mode {
        AreasSet,   // the enabled areas are the set pixels ("Undefined")
        OutsideSet, // every pixel outside all enabled areas is set
        AllSet,     // every pixel is set (a K-panel area of "none")
    };
    static constexpr int kAreaCount = 5;

    bool send = false; // the mask is sent for this page
    int imageType = 0; // print-area or K-panel mask
    Mode mode = Mode::OutsideSet;
    std::array<bool, kAreaCount> enabled{};
    std::array<MaskArea, kAreaCount> areas{};

    bool anyEnabled() const;
};

// Whether pixel (x, y) lies in area index 0…4 of the mask, enabled or not; any other index
// gives false.
bool isBitInArea(const MaskSettings& mask, int area, int64_t x, int64_t y);

// Bytes of a 1-bit line of `width` pixels.
size_t maskLineBytes(int width);

// Builds the mask line of row y in `bits` (maskLineBytes(width) bytes): pixel x at bit
// 7 - x mod 8 of byte x / 8, the bits past the last pixel clear except where every pixel is set.
void applyMaskAreas(const MaskSettings& mask, unsigned char* bits, int64_t y, int width);

// Sends the mask, one 1-bit line per raster row, when its settings ask for it. A refused line
// fails the job and ends the mask. Returns the number of lines sent.
int sendMaskData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                 const MaskSettings& mask);
