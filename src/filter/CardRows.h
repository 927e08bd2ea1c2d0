// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// The rows of a page that become the lines of its card side: `count` rows from `first` on. The
// rows outside them are read and dropped: a page taller than the card (its bleed) is cut to the
// card's lines.
struct CardRows {
    uint32_t first = 0;
    uint32_t count = UINT32_MAX;

    bool holds(uint32_t row) const { return row >= first && row - first < count; }

    // The middle `lines` rows of a page of `height` rows: as many dropped above as below, the
    // odd one below. A page of no more rows gives them all.
    static CardRows middle(uint32_t height, uint32_t lines) {
        if (height <= lines) {
            return CardRows{0, height};
        }
        return CardRows{(height - lines) / 2, lines};
    }
};
