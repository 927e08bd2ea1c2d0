// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "HeatHistoryParameters.h"
#include "ImagingFixture.h"

// End-of-page fixture: the cards of the imaging fixture (image area columns 10..41, lines 2..17
// of a 48-dot head; page from column 6) with ribbons that carry overlay, erase, heat-seal,
// fluorescent, inhibit and split panels. Every end-of-page setting is present, the corrections
// are off, so a side finishes without log lines.
namespace finishing {

using C = EnumCategory::Category;
using P = EnumProperty::Property;

constexpr int kLines = 20;
constexpr int kWidth = 48;

inline const std::string& fixtureXml() {
    static const std::string xml = fixtureText("finishing-model.xml");
    return xml;
}

inline SnapshotBuilder snapshot(const std::string& ribbon) {
    SnapshotBuilder builder = imagingSnapshot(fixtureXml(), ribbon);
    builder.set(C::Hidden, P::OverlayHeatValue, 128u)
        .set(C::ImageColor, P::OverlayHeatOffset, 0)
        .set(C::Hidden, P::EraseHeatValue, 255u)
        .set(C::ImageColor, P::EraseHeatOffset, 0)
        .set(C::Hidden, P::HeatSealHeatValue, 105u)
        .set(C::Hidden, P::PanelTOFSupport, false)
        .set(C::Hidden, P::LinearizationTableSupport, false)
        .set(C::Hidden, P::ThermalHistorySupport, false)
        .set(C::Hidden, P::ThermalHistoryVersion, 2u)
        .set(C::Hidden, P::KOverFPanelPreHeatOff, false)
        .set(C::Hidden, P::Technology, "DirectToCard")
        .set(C::ImageColor, P::HeatFront, 40)
        .set(C::ImageColor, P::HeatBack, 60)
        .set(C::ImageColor, P::DyeSubIntensity, 80);
    addWrinkleCompensationParameters(builder, false, false, 4, 1, 100);
    addHeatHistoryParameters(builder, C::HeatHistoryStandard, HeatHistoryParameters::sample());
    return builder;
}

// The panel of the set with this device id.
inline Panel* panelWithId(const PanelSetBase& set, int id) {
    for (int i = 0; i < set.getPanelCount(); ++i) {
        if (set.getPanel(i)->getId() == id) {
            return set.getPanel(i);
        }
    }
    return nullptr;
}

// Every pixel of a panel, line after line.
inline std::vector<uint8_t> pixelsOf(const Panel& panel) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < panel.getLineCount(); ++y) {
        const unsigned char* line = panel.getLinePixels(y);
        pixels.insert(pixels.end(), line, line + panel.getLineWidth());
    }
    return pixels;
}

inline void fillLines(Panel& panel, int from, int to, int left, int right, uint8_t value) {
    for (int y = from; y <= to; ++y) {
        for (int x = left; x < right; ++x) {
            panel.setPixel(y, x, value);
        }
    }
}

} // namespace finishing
