// SPDX-License-Identifier: Apache-2.0
#include "HeatHistory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "BitmapRows.h"
#include "ErrorDefinition.h"
#include "HeatHistoryKernels.h"
#include "Int32Arithmetic.h"
#include "Logging.h"
#include "Panel.h"
#include "PanelRows.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHeatHistory.h"
#include "PropUtilHidden.h"
#include "RdfException.h"
#include "SettingReads.h"

using int32wrap::add;
using int32wrap::mul;
using int32wrap::sub;

namespace {

// The history passes read up to three entries beyond a pixel's buffer position.
constexpr int kMinimumBufferPad = 3;
// buildTables reads cell history entries 0 to 31 and neighbour entries up to 8 + 7 = 15;
// checkParameters refuses shorter lists.
constexpr std::size_t kCellHistoryEntries = 32;
constexpr std::size_t kNeighborHistoryEntries = 16;

// An unknown or unreadable print mode takes the standard parameter set.
PropUtilHeatHistory::HeatHistoryType heatHistoryTypeOf(EnumPropertyValue::PropertyValue mode) {
    switch (mode) {
    case EnumPropertyValue::Fast:
        return PropUtilHeatHistory::Fast;
    case EnumPropertyValue::Best:
        return PropUtilHeatHistory::Best;
    default:
        return PropUtilHeatHistory::Standard;
    }
}

// level x num / den + offset, using the int32wrap helpers. For example, level 200 with 3/4 and
// offset 10 gives 160. den must not be 0, which checkParameters ensures.
inline int32_t targetOf(int32_t level, int32_t num, int32_t den, int32_t offset) {
    return add(int32wrap::div(mul(level, num), den), offset);
}

} // namespace

// mVersion starts at 2; every value other than 1 takes the version-2 path. A negative line width
// is treated as 0.
HeatHistory::HeatHistory(boost::shared_ptr<Properties> props, int lineWidth)
    : mProperties(props), mBaseEnergy(0), mBufferPad(0), mFlow1(0), mFlow2(0), mFlow3(0), mFlow4(0),
      mFlow5(0), mFlow6(0), mFlow7(0), mBulkDivider(0), mEnergyMultiplier(0), mEnergyOffset(0),
      mResinMultiplier(0), mErrorMultiplier(0), mCompNum(0), mCompDen(0), mCompOffset(0),
      mCompNumR(0), mCompDenR(0), mCompOffsetR(0), mCompSpeedDyesub(0), mCompSpeedResin(0),
      mInitValueDyesub(0), mInitValueResin(0), mVersion(2), mLineWidth(std::max(lineWidth, 0)),
      mBufferLength(0) {
    readParameters(props);
    checkParameters();
    // The check has kept pad plus width within int, so the buffer length cannot overflow. For
    // example, pad 3 and width 768 give 771.
    mBufferLength = mBufferPad + mLineWidth;
    mEnergy1.assign(mBufferLength, 0);
    mEnergy2.assign(mBufferLength, 0);
    mError.assign(mBufferLength, 0);
    mColumnHistory.assign(mBufferLength, 0);
    mNextEnergy1.assign(mBufferLength, 0);
    mNextEnergy2.assign(mBufferLength, 0);
    mLineBuffer.assign(mLineWidth, 0);
    mLevels.assign(mLineWidth, 0);
    // mTargets has one entry before the first pixel, and mEnergies and mScratch have two.
    // correctLine relies on these leading entries.
    mTargets.assign(mLineWidth + 1, 0);
    mEnergies.assign(mLineWidth + 2, 0);
    mCorrected.assign(mLineWidth, 0);
    mScratch.assign(mLineWidth + 2, 0);
    // Built only after the checks, because the tables index both history lists and divide by the
    // comp denominators.
    buildTables();
}

HeatHistory::~HeatHistory() = default;

void HeatHistory::readParameters(const boost::shared_ptr<Properties>& props) {
    PropUtilHidden hidden(props);
    SettingReads()
        .read(mVersion, hidden, &PropUtilHidden::getThermalHistoryVersion)
        .report("Error retrieving hidden property heat histoty version, code = %x");

    // Unreported: the standard parameters stand in for an unreadable print mode.
    EnumPropertyValue::PropertyValue mode = EnumPropertyValue::Unknown;
    SettingReads().read(mode, PropUtilDeviceOptions(props), &PropUtilDeviceOptions::getPrintmode);
    using View = PropUtilHeatHistory;
    // The parameter view is chosen by print mode: fast, best or standard.
    View view(props, heatHistoryTypeOf(mode));

    // Every parameter is needed: any that cannot be read fails the correction.
    SettingReads parameters;
    parameters.read(mBaseEnergy, view, &View::getBaseEnergy)
        .read(mBufferPad, view, &View::getBufferPad)
        .read(mFlow1, view, &View::getEnergyFlow1)
        .read(mFlow2, view, &View::getEnergyFlow2)
        .read(mFlow3, view, &View::getEnergyFlow3)
        .read(mFlow4, view, &View::getEnergyFlow4)
        .read(mFlow5, view, &View::getEnergyFlow5)
        .read(mFlow6, view, &View::getEnergyFlow6)
        .read(mFlow7, view, &View::getEnergyFlow7)
        .read(mBulkDivider, view, &View::getBulkDivider)
        .read(mEnergyMultiplier, view, &View::getEnergyMultiplier)
        .read(mEnergyOffset, view, &View::getEnergyOffset)
        .read(mResinMultiplier, view, &View::getResinMultiplier)
        .read(mErrorMultiplier, view, &View::getErrorMultiplier)
        .read(mCompNum, view, &View::getCompNumerator)
        .read(mCompDen, view, &View::getCompDenominator)
        .read(mCompOffset, view, &View::getCompOffset)
        .read(mCompNumR, view, &View::getCompNumeratorR)
        .read(mCompDenR, view, &View::getCompDenominatorR)
        .read(mCompOffsetR, view, &View::getCompOffsetR)
        .read(mCompSpeedDyesub, view, &View::getCompSpeedDyesub)
        .read(mCompSpeedResin, view, &View::getCompSpeedResin)
        .read(mInitValueDyesub, view, &View::getInitValueDyesub)
        .read(mInitValueResin, view, &View::getInitValueResin)
        .read(mCellHistory, view, &View::getCellColumnHistory)
        .read(mNeighborHistory, view, &View::getNeighborHistory);
    // Any parameter that fails to read throws ERROR_PROP_NOT_FOUND, so no HeatHistory is built
    // with partial parameters.
    if (parameters.failed()) {
        RDF_LOG("Failed to retrieve heat history parameters from properties!");
        throw RdfException(ERROR_PROP_NOT_FOUND);
    }
}

// Values the model would divide by zero with, or read beyond its buffers and tables with, are
// refused here like missing ones, before any panel is touched.
void HeatHistory::checkParameters() const {
    // Only the first unusable parameter in this order is logged. The value logged stays 0 for the
    // zero-divisor cases.
    const char* bad = nullptr;
    long long value = 0;
    if (mCompDen == 0) {
        bad = "ThermalHistoryCompDen";
    } else if (mCompDenR == 0) {
        bad = "ThermalHistoryCompDenR";
    } else if (mVersion == 1 && mEnergyMultiplier == 0) {
        bad = "ThermalHistoryEnergyMultiplier";
    } else if (mVersion == 1 && mBulkDivider == 0) {
        bad = "ThermalHistoryBulkDivider";
    } else if (mBufferPad < kMinimumBufferPad ||
               static_cast<long long>(mBufferPad) + mLineWidth > std::numeric_limits<int>::max()) {
        bad = "ThermalHistoryBufferPad";
        value = mBufferPad;
    } else if (mCellHistory.size() < kCellHistoryEntries) {
        bad = "ThermalHistoryCellColumnHistory entries";
        value = static_cast<long long>(mCellHistory.size());
    } else if (mNeighborHistory.size() < kNeighborHistoryEntries) {
        bad = "ThermalHistoryNeighborHistory entries";
        value = static_cast<long long>(mNeighborHistory.size());
    }
    if (bad != nullptr) {
        RDF_LOG("Unusable heat history parameter %s = %lld", bad, value);
        throw RdfException(ERROR_PROP_NOT_FOUND);
    }
}

void HeatHistory::buildTables() {
    // One target per dye-sub heat value 0 to 255, used directly by DyeSubLinearization-style
    // lookups in DyeSubLevels.
    for (int32_t v = 0; v < 256; ++v) {
        mDyeSubTarget[v] = targetOf(v, mCompNum, mCompDen, mCompOffset);
    }
    // Resin level by the history of a column (q, 5 lines) and of its right (r) and left (l)
    // neighbours (3 lines each). Bit 1 of q is the pixel being written, bit 2 the line above.
    for (int q = 0; q < 32; ++q) {
        for (int r = 0; r < 8; ++r) {
            for (int l = 0; l < 8; ++l) {
                int32_t cell = mCellHistory[q];
                int32_t level;
                // When the pixel is written, its level is the base energy plus its cell term minus
                // both neighbours' written terms. Otherwise it is held to the weaker neighbour,
                // but only when the line above was also off.
                if ((q & 2) != 0) {
                    level = sub(sub(add(mBaseEnergy, cell), mNeighborHistory[8 + r]),
                                mNeighborHistory[8 + l]);
                } else {
                    int32_t neighbour = std::min(mNeighborHistory[l], mNeighborHistory[r]);
                    level = (cell >= neighbour && (q & 4) == 0) ? neighbour : cell;
                }
                // The index packs q in bits 6 to 10, r in 3 to 5 and l in 0 to 2, giving 2048
                // entries. For example, q = 3, r = 1, l = 2 gives 202.
                int index = (q << 6) | (r << 3) | l;
                mResinLevel[index] = level;
                // Version 1 turns resin levels into targets with the dye-sub comp constants; other
                // versions use the resin set.
                mResinTarget[index] = mVersion == 1
                                          ? targetOf(level, mCompNum, mCompDen, mCompOffset)
                                          : targetOf(level, mCompNumR, mCompDenR, mCompOffsetR);
            }
        }
    }
    // The dividers are built only for version 1, where checkParameters has refused a zero
    // multiplier or bulk divider.
    if (mVersion == 1) {
        mEnergyDivider = TruncatingDivider(mEnergyMultiplier);
        mBulkDivision = TruncatingDivider(mBulkDivider);
    }
}

void HeatHistory::checkWidth(int width) const {
    // A panel exactly as wide as the line width is accepted.
    if (width > mLineWidth) {
        RDF_LOG("Panel width %i exceeds the heat history line width %i", width, mLineWidth);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
}

namespace {

// A dye-sub pixel's level is its heat value.
struct DyeSubLevels {
    const uint8_t* in;
    const int32_t* targets;
    void fillLine(int count, int32_t* level, int32_t* target) const {
        // Fills count levels and targets, one per pixel, from the heat value table.
        heatHistoryKernels::lookUpHeatValues(count, in, targets, level, target);
    }
};

// A resin pixel's level comes from the on/off history of its column and its two neighbours;
// the history of the column to the right takes in the newest line as the line is walked.
struct ResinLevels {
    const uint8_t* in; // newest line, or null past the last data line
    uint8_t* history;  // H: position i + 1 is the pixel's own column
    const int32_t* levels;
    const int32_t* targets;
    void fillLine(int count, int32_t* level, int32_t* target) const {
        // The history is shifted with the newest line before the patterns are looked up, so each
        // lookup sees that line's bits.
        heatHistoryKernels::shiftHistory(count, in, history);
        heatHistoryKernels::lookUpPatterns(count, history, levels, targets, level, target);
    }
};

} // namespace

void HeatHistory::startPass(int32_t initialEnergy) {
    // The next-line layers are filled too, because correctLine stores only some of their positions
    // and swaps them in.
    for (std::vector<int32_t>* layer : {&mEnergy1, &mEnergy2, &mNextEnergy1, &mNextEnergy2}) {
        std::fill(layer->begin(), layer->end(), initialEnergy);
    }
    // Error sums always start at 0, whatever the initial energy.
    std::fill(mError.begin(), mError.end(), 0);
}

// Levels and targets first (table lookups, in column order), then the loops of the kernels over
// the whole line.
template <bool Version1, class LevelSource>
void HeatHistory::correctLine(const Coefficients& c, int count, const LevelSource& source,
                              uint8_t* out) {
    int32_t* const level = mLevels.data();
    // mTargets[0] is never filled and stays 0; diffuse reads the targets from there, one behind.
    int32_t* const target = mTargets.data() + 1; // mTargets[0]: no pixel before the first
    source.fillLine(count, level, target);
    int32_t* const energy = mEnergies.data() + 2; // two pixels of 0 before the first
    int32_t* const corrected = mCorrected.data();
    // The version is a template constant, so each instantiation compiles only one kernel pair.
    if (Version1) {
        heatHistoryKernels::correctLevelsSixNeighbour(
            count, target, mEnergy1.data(), mEnergy2.data(), c, mScratch.data(), corrected, energy);
    } else {
        heatHistoryKernels::correctLevels(count, level, target, mEnergy1.data(), mError.data(), c,
                                          corrected, energy);
    }
    heatHistoryKernels::storeLevels(count, corrected, out);
    // Each pixel's new energies belong one position to its right; the last pixel's are never
    // stored, and position 0 keeps its value.
    if (Version1) {
        heatHistoryKernels::diffuseSixNeighbour(count, energy, mEnergy2.data(), mTargets.data(), c,
                                                mScratch.data(), mNextEnergy1.data() + 1,
                                                mNextEnergy2.data() + 1, mError.data());
    } else {
        heatHistoryKernels::diffuse(count, energy, mEnergy2.data(), mTargets.data(), c,
                                    mNextEnergy1.data() + 1, mNextEnergy2.data() + 1,
                                    mError.data());
    }
    // Position count takes the current value, so the swap leaves the column past the last pixel
    // unchanged.
    mNextEnergy1[count] = mEnergy1[count];
    mNextEnergy2[count] = mEnergy2[count];
    // After the swap the new energies are current, and the old arrays are overwritten as the next
    // line's output.
    mEnergy1.swap(mNextEnergy1);
    mEnergy2.swap(mNextEnergy2);
}

template <bool Version1, class Rows>
void HeatHistory::dyeSubPass(Rows& rows, int firstLine, int lastLine, int first) {
    startPass(mInitValueDyesub);
    const Coefficients constants = coefficients(false);
    // Positive, because the callers return when first is not below the width.
    const int count = rows.width() - first;
    uint8_t* const out = mLineBuffer.data();
    for (int y = firstLine; y <= lastLine; ++y) {
        // Columns left of first are neither read nor stored.
        DyeSubLevels source{rows.line(y) + first, mDyeSubTarget};
        correctLine<Version1>(constants, count, source, out);
        rows.store(y, first, out, count);
    }
}

// Writes each line one line late, so that the history of the line below is known; the history
// bits come from lines not yet rewritten.
template <bool Version1, class Rows>
void HeatHistory::resinPass(Rows& rows, int firstLine, int lastLine, int first) {
    startPass(mInitValueResin);
    // Column histories restart at 0 for every resin pass, like the energies.
    std::fill(mColumnHistory.begin(), mColumnHistory.end(), 0);
    const Coefficients constants = coefficients(true);
    uint8_t* const h = mColumnHistory.data();
    uint8_t* const out = mLineBuffer.data();
    const int count = rows.width() - first;
    for (int y = firstLine; y <= lastLine + 1; ++y) {
        // The newest line read: its pixels enter the history; past the last data line, nothing.
        const uint8_t* in = y <= lastLine ? rows.line(y) + first : nullptr;
        bool firstOn = in != nullptr && in[0] != 0;
        // The first column's history takes in its new bit here, before the line's kernels walk the
        // other columns.
        h[1] = static_cast<uint8_t>((h[1] << 1) | (firstOn ? 1 : 0));
        ResinLevels source{in, h, mResinLevel, mResinTarget};
        if (y == firstLine) {
            // The first line only enters the history; no line is written for it.
            heatHistoryKernels::shiftHistory(count, in, h);
            continue;
        }
        correctLine<Version1>(constants, count, source, out);
        rows.store(y - 1, first, out, count);
    }
}

HeatHistory::Coefficients HeatHistory::coefficients(bool resin) const {
    // Version 1 treats resin with the dye-sub speed and energy multiplier; only other versions
    // switch to the resin set.
    const bool resinSet = resin && mVersion != 1;
    return Coefficients{mFlow1,
                        mFlow2,
                        mFlow3,
                        mFlow4,
                        mFlow5,
                        mFlow6,
                        mFlow7,
                        resinSet ? mCompSpeedResin : mCompSpeedDyesub,
                        mCompSpeedDyesub,
                        mEnergyOffset,
                        resinSet ? mResinMultiplier : mEnergyMultiplier,
                        mErrorMultiplier,
                        mEnergyDivider,
                        mBulkDivision};
}

template <class Rows>
void HeatHistory::dyeSubHeatHistory(Rows& rows, int firstLine, int lastLine, int first) {
    checkWidth(rows.width());
    // A negative start column counts as 0. A start at or past the width changes nothing, but a
    // panel that is too wide still throws first.
    first = std::max(first, 0);
    if (first >= rows.width()) {
        return;
    }
    if (mVersion == 1) {
        dyeSubPass<true>(rows, firstLine, lastLine, first);
    } else {
        dyeSubPass<false>(rows, firstLine, lastLine, first);
    }
}

template <class Rows>
void HeatHistory::resinHeatHistory(Rows& rows, int firstLine, int lastLine, int first) {
    checkWidth(rows.width());
    first = std::max(first, 0);
    if (first >= rows.width()) {
        return;
    }
    // The version is tested once per panel, choosing the template instance for the whole pass.
    if (mVersion == 1) {
        resinPass<true>(rows, firstLine, lastLine, first);
    } else {
        resinPass<false>(rows, firstLine, lastLine, first);
    }
}

void HeatHistory::applyDyeSubHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine,
                                         int first) {
    // A bitmap wider than the line width throws ERROR_INVALID_ARGUMENT through checkWidth.
    BitmapRows rows(pixels, width);
    dyeSubHeatHistory(rows, firstLine, lastLine, first);
}

void HeatHistory::applyResinHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine,
                                        int first) {
    BitmapRows rows(pixels, width);
    resinHeatHistory(rows, firstLine, lastLine, first);
}

void HeatHistory::apply(Panel* panel, int first) {
    // A blank panel returns before any media test, so blank panels of every media are accepted.
    if (panel->isBlank()) {
        return;
    }
    PanelRows rows(*panel);
    const int firstLine = panel->getIdxFirstDataLine();
    const int lastLine = panel->getIdxLastDataLine();
    // The resin-like media are tested first, so a panel that also reports dye-sub takes the resin
    // pass.
    if (panel->isResin() || panel->isResinScramble() || panel->isHeatSeal() ||
        panel->hasComposition(EnumPanelComposition::Inhibit)) {
        resinHeatHistory(rows, firstLine, lastLine, first);
    } else if (panel->isDyeSub()) {
        dyeSubHeatHistory(rows, firstLine, lastLine, first);
    } else {
        RDF_LOG("Panel media neither resin, heatseal nor dyesub!");
        throw RdfException(ERROR_PANEL_MEDIA_UNKNOWN);
    }
}
