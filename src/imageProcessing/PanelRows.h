// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

#include "Panel.h"

// Line access for the end-of-page corrections over a panel: whole lines are read in place and
// corrected runs are written back with the panel's own rule for its blank flags.
class PanelRows {
public:
    explicit PanelRows(Panel& panel) : mPanel(panel), mWidth(panel.getLineWidth()) {}

    int width() const { return mWidth; }
    const uint8_t* line(int y) const { return mPanel.getLinePixels(y); }
    void store(int y, int from, const uint8_t* values, int count) {
        mPanel.setLinePixels(y, from, values, count);
    }

private:
    Panel& mPanel;
    int mWidth;
};
