// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "HeatHistoryKernels.h"
#include "Properties.h"
#include "TruncatingDivider.h"

class Panel;

// Residual-energy correction of the print head. Each pixel's heat value is corrected, in print
// order, by comparing the energy it should deliver with the energy the head still holds there
// from the lines already printed. Dye-sub panels carry continuous heat values; resin-like panels
// (on/off) get graded values including pre-heat on pixels that are off.
//
// All model arithmetic is signed 32-bit and wraps like 32-bit registers; divisions truncate.
class HeatHistory {
public:
    // Reads the parameters of the print mode's category and refuses values the model cannot run
    // with; throws RdfException(ERROR_PROP_NOT_FOUND) in both cases.
    HeatHistory(boost::shared_ptr<Properties> props, int lineWidth);
    virtual ~HeatHistory();

    HeatHistory(const HeatHistory&) = delete;
    HeatHistory& operator=(const HeatHistory&) = delete;

    // Corrects the data lines of a non-blank panel from column `first` (negative counts as 0)
    // to the end of the line. Panels of other media fail with ERROR_PANEL_MEDIA_UNKNOWN.
    void apply(Panel* panel, int first);

    // The two passes over a bitmap of contiguous rows of `width` bytes, lines firstLine to
    // lastLine inclusive. `width` must not exceed the line width given to the constructor.
    void applyDyeSubHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine, int first);
    void applyResinHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine, int first);

private:
    using Coefficients = heatHistoryKernels::Coefficients;

    void readParameters(const boost::shared_ptr<Properties>& props);
    void checkParameters() const;
    void buildTables();

    Coefficients coefficients(bool resin) const;
    void startPass(int32_t initialEnergy);
    template <bool Version1, class LevelSource>
    void correctLine(const Coefficients& c, int count, const LevelSource& source, uint8_t* out);
    template <bool Version1, class Rows>
    void dyeSubPass(Rows& rows, int firstLine, int lastLine, int first);
    template <bool Version1, class Rows>
    void resinPass(Rows& rows, int firstLine, int lastLine, int first);
    template <class Rows>
    void dyeSubHeatHistory(Rows& rows, int firstLine, int lastLine, int first);
    template <class Rows> void resinHeatHistory(Rows& rows, int firstLine, int lastLine, int first);
    void checkWidth(int width) const;

    boost::shared_ptr<Properties> mProperties;

    int mBaseEnergy;
    int mBufferPad;
    int mFlow1, mFlow2, mFlow3, mFlow4, mFlow5, mFlow6, mFlow7;
    int mBulkDivider;
    int mEnergyMultiplier;
    int mEnergyOffset;
    int mResinMultiplier;
    int mErrorMultiplier;
    int mCompNum, mCompDen, mCompOffset;
    int mCompNumR, mCompDenR, mCompOffsetR;
    int mCompSpeedDyesub, mCompSpeedResin;
    int mInitValueDyesub, mInitValueResin;
    std::vector<int> mCellHistory;
    std::vector<int> mNeighborHistory;
    unsigned int mVersion;

    int mLineWidth;
    int mBufferLength;
    std::vector<int32_t> mEnergy1;       // A: element layer
    std::vector<int32_t> mEnergy2;       // B: bulk layer
    std::vector<int32_t> mError;         // E: remembered error
    std::vector<uint8_t> mColumnHistory; // H: recent on/off bits per column (resin pass)
    std::vector<uint8_t> mLineBuffer;    // one corrected line before it is stored
    // The layers' next line (swapped with A and B after every line) and one line of levels,
    // targets, energies and corrected levels.
    std::vector<int32_t> mNextEnergy1;
    std::vector<int32_t> mNextEnergy2;
    std::vector<int32_t> mLevels;
    std::vector<int32_t> mTargets;
    std::vector<int32_t> mEnergies;
    std::vector<int32_t> mCorrected;
    std::vector<int32_t> mScratch; // the six-neighbour model's divisions

    // Everything of a pixel that depends only on its own heat value or on-off history is looked
    // up instead of computed: the target energy of a dye-sub heat value, and the resin level and
    // target by history pattern.
    int32_t mDyeSubTarget[256];
    static constexpr int kResinPatterns = 32 * 8 * 8;
    int32_t mResinLevel[kResinPatterns];
    int32_t mResinTarget[kResinPatterns];
    TruncatingDivider mEnergyDivider; // by mEnergyMultiplier (version 1)
    TruncatingDivider mBulkDivision;  // by mBulkDivider (version 1)
};
