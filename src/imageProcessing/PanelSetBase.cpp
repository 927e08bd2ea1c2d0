// SPDX-License-Identifier: Apache-2.0
#include "PanelSetBase.h"

#include <stdexcept>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

namespace {

// Tests a single colour, so a panel that carries several colours matches each finder whose colour
// it has.
bool isCyan(const Panel& p) {
    return p.hasColor(EnumPanelColor::Cyan);
}
bool isMagenta(const Panel& p) {
    return p.hasColor(EnumPanelColor::Magenta);
}
bool isYellow(const Panel& p) {
    return p.hasColor(EnumPanelColor::Yellow);
}
bool isFluorescent(const Panel& p) {
    return p.hasColor(EnumPanelColor::Fluorescent);
}
bool isInhibit(const Panel& p) {
    return p.hasComposition(EnumPanelComposition::Inhibit);
}
bool isHeatSeal(const Panel& p) {
    return p.hasComposition(EnumPanelComposition::HeatSeal);
}
bool isOverlay(const Panel& p) {
    return p.hasComposition(EnumPanelComposition::Overlay);
}
// An erase panel is rewritable with no colour; a rewritable panel with a colour fails this test.
bool isErase(const Panel& p) {
    return p.hasComposition(EnumPanelComposition::ReWritable) && p.hasColor(EnumPanelColor::None);
}
bool isResinBlack(const Panel& p) {
    return p.isResin() && p.hasColor(EnumPanelColor::Black);
}
bool isDyeSubBlack(const Panel& p) {
    return p.isDyeSub() && p.hasColor(EnumPanelColor::Black);
}
bool isDyeSub(const Panel& p) {
    return p.isDyeSub();
}
// Rewritable image panels count as resin here, so getResinPanelIndex can return one of them.
bool isResinImage(const Panel& p) {
    return p.isImagePanel() && (p.isResin() || p.isReWritable());
}
bool isScrambleImage(const Panel& p) {
    return p.isImagePanel() && p.hasComposition(EnumPanelComposition::ResinScramble);
}

} // namespace

PanelSetBase::PanelSetBase() : mProperties(), mRibbonSupport(), mPanels() {}

PanelSetBase::~PanelSetBase() = default;

// The ribbon reader is made before either member is assigned, so if createRibbonSupport throws,
// the old snapshot and reader stay in place.
void PanelSetBase::initialize(boost::shared_ptr<Properties> props) {
    boost::shared_ptr<RibbonSupport> ribbon = RibbonSupport::createRibbonSupport(props);
    mProperties = props;
    mRibbonSupport = ribbon;
}

int PanelSetBase::getPanelCount() const {
    return static_cast<int>(mPanels.size());
}

void PanelSetBase::checkPanelIndex(int i) const {
    if (i < 0 || i >= getPanelCount()) {
        RDF_LOG("Panel index %i out of range for this ribbon (%i panels)", i, getPanelCount());
        throw std::out_of_range("Panel index out of bound");
    }
}

// The pointer stays owned by the list and may be null for an entry that holds no panel.
Panel* PanelSetBase::getPanel(int i) const {
    checkPanelIndex(i);
    return mPanels[static_cast<size_t>(i)].get();
}

// Scans from index from to the end of the list and returns the first non-null panel that passes
// test, skipping null entries. With from past the end, nothing is scanned, so the result is -1 or
// ERROR_PANEL_NOT_FOUND.
int PanelSetBase::findPanel(PanelTest test, bool mustExist, int from) const {
    for (int i = from; i < getPanelCount(); ++i) {
        const Panel* panel = mPanels[static_cast<size_t>(i)].get();
        if (panel != nullptr && test(*panel)) {
            return i;
        }
    }
    if (mustExist) {
        throw RdfException(ERROR_PANEL_NOT_FOUND);
    }
    return -1;
}

int PanelSetBase::getCPanelIndex(bool mustExist) const {
    return findPanel(isCyan, mustExist);
}

int PanelSetBase::getMPanelIndex(bool mustExist) const {
    return findPanel(isMagenta, mustExist);
}

int PanelSetBase::getYPanelIndex(bool mustExist) const {
    return findPanel(isYellow, mustExist);
}

int PanelSetBase::getFPanelIndex(bool mustExist) const {
    return findPanel(isFluorescent, mustExist);
}

int PanelSetBase::getIPanelIndex(bool mustExist) const {
    return findPanel(isInhibit, mustExist);
}

int PanelSetBase::getHPanelIndex(bool mustExist) const {
    return findPanel(isHeatSeal, mustExist);
}

int PanelSetBase::getOPanelIndex(bool mustExist) const {
    return findPanel(isOverlay, mustExist);
}

int PanelSetBase::getErasePanelIndex(bool mustExist) const {
    return findPanel(isErase, mustExist);
}

// Matches resin black only; a black dye-sub panel is found by getBlackDyeSubPanelIndex instead.
int PanelSetBase::getKPanelIndex(bool mustExist) const {
    return findPanel(isResinBlack, mustExist);
}

int PanelSetBase::getBlackDyeSubPanelIndex(bool mustExist) const {
    return findPanel(isDyeSubBlack, mustExist);
}

int PanelSetBase::getDyeSubPanelIndex(bool mustExist) const {
    return findPanel(isDyeSub, mustExist);
}

int PanelSetBase::getResinPanelIndex(bool mustExist) const {
    return findPanel(isResinImage, mustExist);
}

int PanelSetBase::getResinScramblePanel1Index(bool mustExist) const {
    return findPanel(isScrambleImage, mustExist);
}

// The first lookup always demands a panel, so mustExist only governs the second search. Example:
// scramble panels at indexes 2 and 4 give first = 2, and the scan from 3 returns 4.
int PanelSetBase::getResinScramblePanel2Index(bool mustExist) const {
    int first = getResinScramblePanel1Index(true);
    return findPanel(isScrambleImage, mustExist, first + 1);
}

// Asks the finder for an optional panel, so -1 reads as absent, and any std::exception the finder
// throws also reads as absent rather than passing on.
bool PanelSetBase::hasPanel(int (PanelSetBase::*finder)(bool) const) const {
    try {
        return (this->*finder)(false) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Only yellow is checked, so a side with cyan and magenta but no yellow reports no colour panels.
bool PanelSetBase::hasColorPanels() const {
    return hasPanel(&PanelSetBase::getYPanelIndex);
}
bool PanelSetBase::hasFPanel() const {
    return hasPanel(&PanelSetBase::getFPanelIndex);
}
bool PanelSetBase::hasHeatSealPanel() const {
    return hasPanel(&PanelSetBase::getHPanelIndex);
}
bool PanelSetBase::hasErasePanel() const {
    return hasPanel(&PanelSetBase::getErasePanelIndex);
}
bool PanelSetBase::hasOverlayPanel() const {
    return hasPanel(&PanelSetBase::getOPanelIndex);
}
bool PanelSetBase::hasKPanel() const {
    return hasPanel(&PanelSetBase::getKPanelIndex);
}
bool PanelSetBase::hasResinPanel() const {
    return hasPanel(&PanelSetBase::getResinPanelIndex);
}
