// SPDX-License-Identifier: Apache-2.0
#include "Ribbon.h"

#include <stdexcept>

#include "CardSide.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "RdfException.h"
#include "SettingReads.h"

namespace {

// True when the panel carries yellow, magenta or cyan; a panel with none of the three is not a
// colour panel.
bool isColourPanel(const Panel& panel) {
    return panel.hasColor(EnumPanelColor::Yellow) || panel.hasColor(EnumPanelColor::Magenta) ||
           panel.hasColor(EnumPanelColor::Cyan);
}

} // namespace

Ribbon::Ribbon() : mSideCount(0), mSidePanelCount(0), mSidesHaveColourPanels(false) {}

Ribbon::~Ribbon() = default;

void Ribbon::startRibbon(boost::shared_ptr<Properties> props) {
    // Clearing the list destroys the panels it owns; the counters are reset so that the two-side
    // limit and the dual-pass check start over for the new card.
    mPanels.clear();
    mSideCount = 0;
    mSidePanelCount = 0;
    mSidesHaveColourPanels = false;
    PanelSetBase::initialize(props);
}

void Ribbon::addCardSide(CardSide* side) {
    // A side without a panel set still counts toward the limit of two, because the count grows
    // before the panel set is looked at.
    ++mSideCount;
    if (mSideCount == 2) {
        PropUtilDeviceOptions options(mProperties);
        bool printBothSides = false;
        bool splitRibbon = false;
        SettingReads()
            .read(printBothSides, options, &PropUtilDeviceOptions::getPrintBothSides)
            .read(splitRibbon, options, &PropUtilDeviceOptions::getSplitRibbon)
            .report("Error retrieving device options, code = %x");
        // Both options must be true. With either one false, the second side is refused before any
        // panel leaves it.
        if (!(printBothSides && splitRibbon)) {
            RDF_LOG("Try to append a second card side: printBothSides = %i, splitRibbon = %i",
                    printBothSides ? 1 : 0, splitRibbon ? 1 : 0);
            throw RdfException(ERROR_INVALID_ARGUMENT);
        }
    } else if (mSideCount >= 3) {
        RDF_LOG("Try to append card side: %i", mSideCount);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }

    PanelSet* set = side->getPanelSet();
    if (set == nullptr) {
        return;
    }
    // Blank panels are counted here even though they stay with the side; getDualXFerPanelCount
    // decides support on this total.
    mSidePanelCount += set->getPanelCount();
    mSidesHaveColourPanels = mSidesHaveColourPanels || set->hasColorPanels();
    // These are the indexes of the non-blank panels in the set's own order, which is also the
    // order in which they are inserted below.
    std::vector<int> taken;
    for (int i = 0; i < set->getPanelCount(); ++i) {
        if (!set->getPanel(i)->isBlank()) {
            taken.push_back(i);
        }
    }
    // Room first, so that nothing below can fail and no panel is lost between the two owners.
    mPanels.reserve(mPanels.size() + taken.size());
    std::vector<std::unique_ptr<Panel>> moving(taken.size());
    // Last first, so that the indexes still to release stay where they are.
    for (std::size_t k = taken.size(); k-- > 0;) {
        moving[k] = set->releasePanel(taken[k]);
    }
    for (std::unique_ptr<Panel>& panel : moving) {
        // After the last panel of a lower ribbon index: equal indexes keep the newest first.
        std::size_t position = mPanels.size();
        // The loop walks back past every panel whose ribbon index is equal or higher. With indexes
        // [0,2,3] and a new panel of index 2, position goes 3, then 2, then 1, and stops at 0; the
        // list becomes [0,2new,2,3].
        while (position > 0 && mPanels[position - 1]->getRibbonIndex() >= panel->getRibbonIndex()) {
            --position;
        }
        mPanels.insert(mPanels.begin() + static_cast<std::ptrdiff_t>(position), std::move(panel));
    }
}

bool Ribbon::isPanelBlank(int i) const {
    return getPanel(i)->isBlank();
}

bool Ribbon::isPanelResin(int i) const {
    return getPanel(i)->isResin();
}

bool Ribbon::isPanelBackSide(int i) const {
    if (i < 0 || i >= getPanelCount()) {
        RDF_LOG("Panel index %i out of range on the backside for this ribbon (%i panels)", i,
                getPanelCount());
        throw std::out_of_range("Panel index out of bound");
    }
    return mPanels[static_cast<std::size_t>(i)]->isBackSide();
}

int Ribbon::getPanelFirstLineIndex(int i) const {
    return getPanel(i)->getIdxFirstDataLine();
}

int Ribbon::getPanelId(int i) const {
    return getPanel(i)->getId();
}

int Ribbon::getPanelHeatCode(int i) const {
    const Panel* panel = getPanel(i);
    PropUtilImageColor imageColor(mProperties);
    int heat = 0;
    SettingReads reads;
    // Resin and scrambled resin panels use their side's resin heat, and dye-sub panels use the
    // dye-sub intensity. Any other panel makes no read and returns heat's starting value of 0.
    if (panel->isResin() || panel->isResinScramble()) {
        reads.read(heat, imageColor,
                   panel->isBackSide() ? &PropUtilImageColor::getResinHeatBack
                                       : &PropUtilImageColor::getResinHeatFront);
    } else if (panel->isDyeSub()) {
        reads.read(heat, imageColor, &PropUtilImageColor::getDyeSubIntensity);
    }
    // One report covers whichever read was made.
    reads.report("Error retrieving image color property heat code, code = %x");
    return heat;
}

int Ribbon::getNextRasterLine(int i, unsigned char* buffer, int size, bool* done) {
    return getPanel(i)->getNextLine(buffer, size, done);
}

void Ribbon::rewindPanel(int i, int line) {
    getPanel(i)->rewindPanel(line);
}

bool Ribbon::hasFPanelData() const {
    // Only a non-negative index is used, and the panel at that index must also be non-blank.
    int index = getFPanelIndex(false);
    return index >= 0 && !mPanels[static_cast<std::size_t>(index)]->isBlank();
}

bool Ribbon::isDualXFer() const {
    EnumPropertyValue::PropertyValue technology = EnumPropertyValue::DirectToCard;
    SettingReads()
        .read(technology, PropUtilHidden(mProperties), &PropUtilHidden::getPrinterTechnology)
        .report("Error retrieving hidden properties printer technology, code = %x");
    // Only reverse imaging can give a dual transfer; any other technology returns before the
    // device options are read.
    if (technology != EnumPropertyValue::ReverseImaging) {
        return false;
    }
    PropUtilDeviceOptions options(mProperties);
    EnumTransferFilmType::TransferFilmType film = EnumTransferFilmType::None;
    // The film type read has no report of its own.
    SettingReads().read(film, options, &PropUtilDeviceOptions::getTransferFilmType);
    bool dualPass = false;
    SettingReads()
        .read(dualPass, options, &PropUtilDeviceOptions::getDualPass)
        .report("Error retrieving device options property ribbon type, code = %x");
    // All three must hold: a film type other than None, dual pass switched on, and an F panel with
    // data.
    return film != EnumTransferFilmType::None && dualPass && hasFPanelData();
}

int Ribbon::leadingColourPanelCount() const {
    int count = 0;
    // The count stops at the first panel that is not a colour panel. For Y, M, C, K it gives 3;
    // for K, Y it gives 0.
    while (count < getPanelCount() && isColourPanel(*mPanels[static_cast<std::size_t>(count)])) {
        ++count;
    }
    return count;
}

// The colour panels pass the head first on a colour ribbon; the list holds only those that print,
// so a blank colour panel shortens the first pass instead of pulling a later panel into it.
bool Ribbon::getDualXFerPanelCount(int pass, int* first, int* count) const {
    // Support is decided on what the sides held, blank panels included, not on the list.
    if (!mSidesHaveColourPanels || mSidePanelCount <= 3) {
        RDF_LOG("Called for ribbon which does not support dual pass transfer");
        throw RdfException(ERROR_RIBBON_NOT_SUPPORTED);
    }
    const int colourPanels = leadingColourPanelCount();
    // Pass 0 takes the leading colour run, and any other pass value takes the rest. For the list
    // Y, C, K, O (M blank), pass 0 gives first 0, count 2, and pass 1 gives first 2, count 2.
    if (pass == 0) {
        *first = 0;
        *count = colourPanels;
    } else {
        *first = colourPanels;
        *count = getPanelCount() - colourPanels;
    }
    // Failure always takes the form of an exception, so this method returns true whenever it
    // returns.
    return true;
}
