// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "ImagingSnapshot.h"
#include "ModelFiles.h"
#include "PanelSet.h"

// The imaging fixture: a tiny card whose image area covers columns 10..41 and lines 2..17 of a
// 48-dot head line at 300 dpi (page 6..45 x 0..19).
namespace imaging {

constexpr int kPageLeft = 6;
constexpr int kImageLeft = 10;
constexpr int kImageRight = 42;
constexpr int kImageTop = 2;
constexpr int kImageBottom = 18;
constexpr int kImageWidth = kImageRight - kImageLeft;

inline const std::string& fixtureXml() {
    static const std::string xml = fixtureText("imaging-model.xml");
    return xml;
}

inline SnapshotBuilder snapshot(const std::string& ribbon, const std::string& card = "Tiny") {
    return imagingSnapshot(fixtureXml(), ribbon, card);
}

inline std::vector<int> panelIds(const PanelSet& set) {
    std::vector<int> ids;
    for (int i = 0; i < set.getPanelCount(); ++i) {
        ids.push_back(set.getPanel(i)->getId());
    }
    return ids;
}

// The columns of one panel line that hold `value`.
inline std::vector<int> columnsWith(const Panel& panel, int line, int value) {
    std::vector<int> columns;
    for (int x = 0; x < panel.getLineWidth(); ++x) {
        if (panel.getPixel(line, x) == value) {
            columns.push_back(x);
        }
    }
    return columns;
}

// Number of pixels of a panel that are not 0.
inline int inkedPixels(const Panel& panel) {
    int count = 0;
    for (int y = 0; y < panel.getLineCount(); ++y) {
        for (int x = 0; x < panel.getLineWidth(); ++x) {
            count += panel.getPixel(y, x) != 0 ? 1 : 0;
        }
    }
    return count;
}

inline std::vector<int> range(int first, int end) {
    std::vector<int> values;
    for (int v = first; v < end; ++v) {
        values.push_back(v);
    }
    return values;
}

} // namespace imaging
