#pragma once

#include <cstdint>

#include "Panel.h"

// Line access for the end-of-page corrections over a panel: whole lines are read in place and
// corrected runs are written back through Panel::setPixel, so the blank flags keep their meaning.
// A value equal to the one already there is not written again: that changes neither the pixel
// nor the flag (a line holding a value above its threshold is already non-blank).
class PanelRows {
public:
    explicit PanelRows(Panel& panel) : mPanel(panel), mWidth(panel.getLineWidth()) {}

    int width() const { return mWidth; }
    const uint8_t* line(int y) const { return mPanel.getLinePixels(y); }
    void store(int y, int from, const uint8_t* values, int count) {
        const uint8_t* current = mPanel.getLinePixels(y) + from;
        for (int i = 0; i < count; ++i) {
            if (current[i] != values[i]) {
                mPanel.setPixel(y, from + i, values[i]);
            }
        }
    }

private:
    Panel& mPanel;
    int mWidth;
};
