// SPDX-License-Identifier: Apache-2.0
#include "MaskLines.h"

#include <algorithm>
#include <cstring>

MaskArea MaskArea::fromOriginAndLength(int64_t x, int64_t y, int64_t width, int64_t height) {
    MaskArea area;
    area.left = x;
    area.top = y;
    // Worked example: x 10 and width 5 give 10 to 15. A width of 0 or -3 leaves right equal to
    // left, so covers() is false for every x.
    area.right = width > 0 ? x + width : x;
    area.bottom = height > 0 ? y + height : y;
    return area;
}

bool MaskSettings::anyEnabled() const {
    return std::find(enabled.begin(), enabled.end(), true) != enabled.end();
}

bool isBitInArea(const MaskSettings& mask, int area, int64_t x, int64_t y) {
    // The index is checked before the std::array is indexed.
    if (area < 0 || area >= MaskSettings::kAreaCount) {
        return false;
    }
    return mask.areas[static_cast<size_t>(area)].covers(x, y);
}

size_t maskLineBytes(int width) {
    // Worked example: 10 pixels need (10 + 7) / 8 = 2 bytes; a width of 0 or less needs none.
    return width > 0 ? (static_cast<size_t>(width) + 7) / 8 : 0;
}

namespace {

// The bits of pixels from <= x < to, most significant bit first, set or cleared.
void fillBits(unsigned char* bits, int64_t from, int64_t to, bool set) {
    if (from >= to) {
        return;
    }
    const auto fill = [bits, set](size_t byte, unsigned mask) {
        bits[byte] = static_cast<unsigned char>(set ? bits[byte] | mask : bits[byte] & ~mask);
    };
    // Worked example: from 3 to 13 gives first 0 and last 1. head is 0xFF >> 3 = 0x1F (pixels 3 to
    // 7). tail is 0xFF00 >> 5 masked to 0xF8 (pixels 8 to 12).
    const size_t first = static_cast<size_t>(from / 8);
    const size_t last = static_cast<size_t>((to - 1) / 8);
    const unsigned head = 0xFFu >> (from % 8);
    const unsigned tail = (0xFF00u >> ((to - 1) % 8 + 1)) & 0xFFu;
    // Inside a single byte only the overlap of both masks applies. For example, from 2 to 5 gives
    // 0x3F & 0xF8 = 0x38, which is pixels 2, 3 and 4.
    if (first == last) {
        fill(first, head & tail);
        return;
    }
    fill(first, head);
    // This fills the whole bytes between the edge bytes. When first and last are neighbours the
    // count is 0.
    std::memset(bits + first + 1, set ? 0xFF : 0x00, last - first - 1);
    fill(last, tail);
}

} // namespace

void applyMaskAreas(const MaskSettings& mask, unsigned char* bits, int64_t y, int width) {
    const size_t bytes = maskLineBytes(width);
    if (mask.mode == MaskSettings::Mode::AllSet) {
        std::memset(bits, 0xFF, bytes);
        return;
    }
    // Clearing the whole line first keeps the pad bits past the last pixel clear in both area
    // modes.
    std::memset(bits, 0, bytes);
    const bool areasSet = mask.mode == MaskSettings::Mode::AreasSet;
    if (!areasSet) {
        // In OutsideSet mode the line starts fully set, and each enabled area then clears its
        // pixels.
        fillBits(bits, 0, width, true);
    }
    for (int i = 0; i < MaskSettings::kAreaCount; ++i) {
        const MaskArea& area = mask.areas[static_cast<size_t>(i)];
        if (!mask.enabled[static_cast<size_t>(i)] || y < area.top || y >= area.bottom) {
            continue;
        }
        // Clamping to 0…width keeps negative or overhanging areas inside the line. An area wholly
        // to one side collapses to from >= to and changes nothing.
        fillBits(bits, std::clamp<int64_t>(area.left, 0, width),
                 std::clamp<int64_t>(area.right, 0, width), areasSet);
    }
}

int sendMaskData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                 const MaskSettings& mask) {
    if (!mask.send) {
        return 0;
    }
    const int width = static_cast<int>(header.cupsWidth);
    int sent = 0;
    for (uint32_t y = 0; y < header.cupsHeight; ++y) {
        PrintLine& line = buffer.line(width, 1, mask.imageType);
        applyMaskAreas(mask, line.pData, y, width);
        // The line is counted only after the sink has accepted it.
        if (!sendPrintLine(job, line)) {
            break;
        }
        ++sent;
    }
    return sent;
}
