// SPDX-License-Identifier: Apache-2.0
// The end of a card side's page: fills, data-line bounds and thermal corrections.

#include <algorithm>
#include <cstring>
#include <vector>

#include "DyeSubLinearization.h"
#include "HeatHistory.h"
#include "Logging.h"
#include "PanelSet.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "PropUtilWrinkleCompensation.h"
#include "RdfException.h"
#include "SettingReads.h"
#include "WrinkleCompensation.h"

namespace {

// A fill heat from a model value and a job offset, held to the heat range.
uint8_t clampedHeat(unsigned value, int offset) {
    long long heat = static_cast<long long>(value) + offset;
    return static_cast<uint8_t>(std::min(std::max(heat, 0LL), 255LL));
}

bool takesHeatHistory(const Panel& panel) {
    return panel.isResin() || panel.isResinScramble() || panel.isHeatSeal() || panel.isDyeSub() ||
           panel.hasComposition(EnumPanelComposition::Inhibit);
}

} // namespace

void PanelSet::finalizePanels() {
    // A set whose initialize failed may hold panels without masks or snapshot.
    if (!mInitialized) {
        RDF_LOG("Panel set finished before it was set up");
        throw RdfException(ERROR_PAGE_STATUS_INVALID);
    }
    PropUtilHidden hidden(mProperties);
    PropUtilImageColor imageColor(mProperties);

    if (hasOverlayPanel() && mFillOverlay) {
        unsigned value = 128;
        SettingReads()
            .read(value, hidden, &PropUtilHidden::getOverlayHeatValue)
            .report("Error retrieving hidden property overlay heat value, code = %x");
        int offset = 0;
        SettingReads()
            .read(offset, imageColor, &PropUtilImageColor::getOverlayHeatOffset)
            .report("Error retrieving image color property overlay heat offset, code = %x");
        fillImageArea(getPanel(getOPanelIndex(true)), clampedHeat(value, offset));
    }
    if (hasErasePanel()) {
        unsigned value = 255;
        SettingReads()
            .read(value, hidden, &PropUtilHidden::getEraseHeatValue)
            .report("Error retrieving hidden property erase heat value, code = %x");
        int offset = 0;
        SettingReads()
            .read(offset, imageColor, &PropUtilImageColor::getEraseHeatOffset)
            .report("Error retrieving image color property erase heat offset, code = %x");
        fillImageArea(getPanel(getErasePanelIndex(true)), clampedHeat(value, offset));
    }
    if (hasHeatSealPanel()) {
        unsigned value = 105;
        SettingReads()
            .read(value, hidden, &PropUtilHidden::getHeatsealHeatValue)
            .report("Error retrieving hidden property heatseal heat value, code = %x");
        fillImageArea(getPanel(getHPanelIndex(true)), static_cast<uint8_t>(value % 256));
    }

    dropUnusedResinScramblePanels();
    updateDataLineBounds();

    bool linearization = false;
    SettingReads()
        .read(linearization, hidden, &PropUtilHidden::getLinearizationTableSupport)
        .report("Error retrieving hidden property linearization table support, code = %x");
    bool heatHistory = false;
    SettingReads()
        .read(heatHistory, hidden, &PropUtilHidden::getHeatHistoryEnabled)
        .report("Error retrieving hidden property heat history support, code = %x");
    bool wrinkle = false;
    SettingReads()
        .read(wrinkle, PropUtilWrinkleCompensation(mProperties),
              &PropUtilWrinkleCompensation::getEnabled)
        .report("Error retrieving hidden property wrinkle compensation support, code = %x");

    if (linearization) {
        DyeSubLinearization linearizer;
        for (const std::unique_ptr<Panel>& panel : mPanels) {
            if (panel->isDyeSub()) {
                linearizer.apply(panel.get());
            }
        }
    }
    // Each correction is given only the panels it is made for: an overlay or erase panel (filled
    // above, so not blank) would fail it on every card that has one.
    if (wrinkle) {
        WrinkleCompensation compensation(mProperties);
        for (const std::unique_ptr<Panel>& panel : mPanels) {
            if (panel->isDyeSub() || panel->isHeatSeal()) {
                compensation.apply(panel.get(), mPageLeft);
            }
        }
    }
    if (heatHistory) {
        if (!mPanels.empty()) {
            HeatHistory history(mProperties, mPanels.front()->getLineWidth());
            const int first = wrinkle ? 0 : mHorizontalStart;
            for (const std::unique_ptr<Panel>& panel : mPanels) {
                if (takesHeatHistory(*panel)) {
                    history.apply(panel.get(), first);
                }
            }
        }
    } else if (hasFPanel() && hasKPanel()) {
        preHeatKUnderF();
    }
}

namespace {

// out[x] = mask[x] != 0 ? current[x] : heat; sixteen pixels at a time in a vector of the
// compiler's vector extension (SSE2 on x86-64), the rest one by one.
void keepMasked(int count, const uint8_t* mask, const uint8_t* current, uint8_t heat,
                uint8_t* out) {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    const Bytes16 heats = heat - Bytes16{};
    const Bytes16 zeros = {};
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        Bytes16 m;
        Bytes16 c;
        std::memcpy(&m, mask + x, sizeof(m));
        std::memcpy(&c, current + x, sizeof(c));
        const Bytes16 keep = m != zeros ? c : heats;
        std::memcpy(out + x, &keep, sizeof(keep));
    }
    for (; x < count; ++x) {
        out[x] = mask[x] != 0 ? current[x] : heat;
    }
}

} // namespace

// Lines are written whole: a pixel left as it was is written back unchanged, which changes
// neither the pixel nor the line's blank flag.
void PanelSet::fillImageArea(Panel* panel, uint8_t heat) const {
    const int top = std::max(mImageTop, 0);
    const int bottom = std::min(mImageRect.bottom, panel->getLineCount());
    const int left = std::max(mImageRect.left, 0);
    const int right = std::min(mImageRect.right, panel->getLineWidth());
    if (left >= right) {
        return;
    }
    // Columns without a mask column get the heat on every line; those in
    // [maskedLeft, maskedRight) have one and are looked at line by line.
    const long long maskLeft = mImageAreaLeft;
    const long long maskRight = maskLeft + mPrintAreaMask->getLineWidth();
    const int maskedLeft =
        static_cast<int>(std::min<long long>(std::max<long long>(maskLeft, left), right));
    const int maskedRight =
        static_cast<int>(std::min<long long>(std::max<long long>(maskRight, maskedLeft), right));
    std::vector<uint8_t> run(static_cast<std::size_t>(right - left), heat);
    uint8_t* const masked = run.data() + (maskedLeft - left);
    for (int y = top; y < bottom; ++y) {
        // The mask is consulted whatever the separation does with it.
        const uint8_t* mask = mPrintAreaMask->getLinePixels(y);
        const uint8_t* current = panel->getLinePixels(y);
        keepMasked(maskedRight - maskedLeft, mask + (maskedLeft - mImageAreaLeft),
                   current + maskedLeft, heat, masked);
        panel->setLinePixels(y, left, run.data(), right - left);
    }
}

// Scramble panels only hide what the resin panel prints: with nothing printed, they go, the
// second first.
void PanelSet::dropUnusedResinScramblePanels() {
    if (!doResinScramble() || !hasResinPanel() || !getPanel(getResinPanelIndex(true))->isBlank() ||
        getResinScramblePanel1Index(false) < 0) {
        return;
    }
    auto dropPanel = [this](int index) {
        if (index >= 0) {
            releasePanel(index); // and freed with the returned owner
        }
    };
    dropPanel(getResinScramblePanel2Index(false));
    dropPanel(getResinScramblePanel1Index(false));
}

void PanelSet::updateDataLineBounds() {
    bool topOfForm = false;
    SettingReads()
        .read(topOfForm, PropUtilHidden(mProperties), &PropUtilHidden::getPanelTOFSupport)
        .report("Error retrieving hidden property panel TOF support, code = %x");
    for (const std::unique_ptr<Panel>& panel : mPanels) {
        if (!panel->isImagePanel()) {
            continue;
        }
        if (topOfForm && (panel->isHalfPanel() || isResin1Panel())) {
            panel->updateIdxFirstAndLastDataLine();
        } else {
            panel->updateIdxLastDataLine();
        }
    }
}

// Without heat history, black printed over fluorescent gets the lowest heat under the
// fluorescent image where it prints nothing itself.
void PanelSet::preHeatKUnderF() {
    bool preHeat = true;
    SettingReads()
        .read(preHeat, PropUtilHidden(mProperties), &PropUtilHidden::getKOverFPanelPreHeatOff)
        .report("Error retrieving hidden properties P over F panel pre heat off, code = %x");
    if (!preHeat) {
        return;
    }
    Panel* fluorescent = getPanel(getFPanelIndex(true));
    Panel* black = getPanel(getKPanelIndex(true));
    const int top = std::max(mImageTop, 0);
    const int bottom =
        std::min({mImageRect.bottom, fluorescent->getLineCount(), black->getLineCount()});
    const int left = std::max(mImageRect.left, 0);
    const int right =
        std::min({mImageRect.right, black->getLineWidth(), fluorescent->getLineWidth()});
    if (left >= right) {
        return;
    }
    std::vector<uint8_t> run(static_cast<std::size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        const uint8_t* under = fluorescent->getLinePixels(y);
        const uint8_t* current = black->getLinePixels(y);
        for (int x = left; x < right; ++x) {
            run[static_cast<std::size_t>(x - left)] =
                (under[x] != 0 && current[x] == 0) ? 1 : current[x];
        }
        black->setLinePixels(y, left, run.data(), right - left);
    }
}
