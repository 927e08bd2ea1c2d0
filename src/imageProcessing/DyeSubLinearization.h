// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <vector>

#include "EnumPanel.h"

class Panel;

// Maps the heat values of dye-sub panels to the values the printer needs for an even tone scale,
// one table per colour. Every table maps 0 to 0 and 224 to 255 to themselves.
class DyeSubLinearization {
public:
    DyeSubLinearization();
    virtual ~DyeSubLinearization();

    // Maps the data lines of a non-blank dye-sub panel; other panels fail with
    // ERROR_PANEL_MEDIA_UNKNOWN, blank ones are left alone.
    void apply(Panel* panel);

    // The same over a plain bitmap of contiguous rows, lines firstLine to lastLine inclusive.
    void applyToBitmap(uint8_t* pixels, int width, int firstLine, int lastLine,
                       EnumPanelColor::PanelColor color);

    // The table of a panel colour: yellow and cyan have their own, every other colour uses
    // magenta's.
    static const uint8_t* tableFor(EnumPanelColor::PanelColor color);

    static const uint8_t abLinearizationTableY[256];
    static const uint8_t abLinearizationTableM[256];
    static const uint8_t abLinearizationTableC[256];

private:
    template <class Rows>
    void mapLines(Rows& rows, int firstLine, int lastLine, const uint8_t* table);

    std::vector<uint8_t> mLineBuffer;
};
