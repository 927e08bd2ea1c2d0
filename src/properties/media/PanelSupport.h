// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <vector>

#include "EnumPanel.h"

// What the ribbon says about one of its panels: device id, colour, composition, options and
// length. A plain value, copied into every panel bitmap made for that ribbon panel.
class PanelSupport {
public:
    PanelSupport();

    int getDeviceId() const { return mDeviceId; }
    void setDeviceId(int deviceId) { mDeviceId = deviceId; }

    EnumPanelColor::PanelColor getColor() const { return mColor; }
    void setColor(EnumPanelColor::PanelColor color) { mColor = color; }

    EnumPanelComposition::PanelComposition getComposition() const { return mComposition; }
    void setComposition(EnumPanelComposition::PanelComposition composition) {
        mComposition = composition;
    }

    // Inches, as the printer-model document gives it.
    double getPanelLength() const { return mPanelLength; }
    void setPanelLength(double length) { mPanelLength = length; }

    unsigned long getOptionCount() const { return mOptions.size(); }
    // Throws std::out_of_range at or past the count.
    EnumPanelOption::PanelOption getOption(unsigned long index) const;
    void addOption(EnumPanelOption::PanelOption option) { mOptions.push_back(option); }

private:
    int mDeviceId;
    EnumPanelColor::PanelColor mColor;
    EnumPanelComposition::PanelComposition mComposition;
    std::vector<EnumPanelOption::PanelOption> mOptions;
    double mPanelLength;
};
