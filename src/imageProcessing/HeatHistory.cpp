#include "HeatHistory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "BitmapRows.h"
#include "ErrorDefinition.h"
#include "Int32Arithmetic.h"
#include "Logging.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHeatHistory.h"
#include "PropUtilHidden.h"
#include "RdfException.h"
#include "ThermalDiffusion.h"

using int32wrap::add;
using int32wrap::mul;
using int32wrap::sub;
using thermal::kBulkCap;
using thermal::kElementCap;
using thermal::re4;
using thermal::re6;

namespace {

// The history passes read up to three entries beyond a pixel's buffer position.
constexpr int kMinimumBufferPad = 3;
constexpr std::size_t kCellHistoryEntries = 32;
constexpr std::size_t kNeighborHistoryEntries = 16;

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

inline int32_t targetOf(int32_t level, int32_t num, int32_t den, int32_t offset) {
    return add(int32wrap::div(mul(level, num), den), offset);
}

} // namespace

// The per-line state of a pass: the one-pixel store delay of both layers, the energies of the
// two previous pixels and the previous pixel's target.
struct HeatHistory::LineState {
    int32_t w0;
    int32_t w2;
    int32_t e1;
    int32_t e2;
    int32_t target;
};

HeatHistory::HeatHistory(boost::shared_ptr<Properties> props, int lineWidth)
    : mProperties(props), mBaseEnergy(0), mBufferPad(0), mFlow1(0), mFlow2(0), mFlow3(0), mFlow4(0),
      mFlow5(0), mFlow6(0), mFlow7(0), mBulkDivider(0), mEnergyMultiplier(0), mEnergyOffset(0),
      mResinMultiplier(0), mErrorMultiplier(0), mCompNum(0), mCompDen(0), mCompOffset(0),
      mCompNumR(0), mCompDenR(0), mCompOffsetR(0), mCompSpeedDyesub(0), mCompSpeedResin(0),
      mInitValueDyesub(0), mInitValueResin(0), mVersion(2), mLineWidth(std::max(lineWidth, 0)),
      mBufferLength(0) {
    readParameters(props);
    checkParameters();
    mBufferLength = mBufferPad + mLineWidth;
    mEnergy1.assign(mBufferLength, 0);
    mEnergy2.assign(mBufferLength, 0);
    mError.assign(mBufferLength, 0);
    mColumnHistory.assign(mBufferLength, 0);
    mLineBuffer.assign(mLineWidth, 0);
    buildTables();
}

HeatHistory::~HeatHistory() = default;

void HeatHistory::readParameters(const boost::shared_ptr<Properties>& props) {
    PropUtilHidden hidden(props);
    uint32_t code = hidden.getThermalHistoryVersion(mVersion);
    if (code != 0) {
        RDF_LOG("Error retrieving hidden property heat histoty version, code = %x", code);
        mVersion = 2;
    }

    EnumPropertyValue::PropertyValue mode = EnumPropertyValue::Unknown;
    PropUtilDeviceOptions(props).getPrintmode(mode);
    PropUtilHeatHistory view(props, heatHistoryTypeOf(mode));

    // Every parameter is needed: the first failure stops the reads.
    bool ok = view.getBaseEnergy(mBaseEnergy) == 0 && view.getBufferPad(mBufferPad) == 0 &&
              view.getEnergyFlow1(mFlow1) == 0 && view.getEnergyFlow2(mFlow2) == 0 &&
              view.getEnergyFlow3(mFlow3) == 0 && view.getEnergyFlow4(mFlow4) == 0 &&
              view.getEnergyFlow5(mFlow5) == 0 && view.getEnergyFlow6(mFlow6) == 0 &&
              view.getEnergyFlow7(mFlow7) == 0 && view.getBulkDivider(mBulkDivider) == 0 &&
              view.getEnergyMultiplier(mEnergyMultiplier) == 0 &&
              view.getEnergyOffset(mEnergyOffset) == 0 &&
              view.getResinMultiplier(mResinMultiplier) == 0 &&
              view.getErrorMultiplier(mErrorMultiplier) == 0 &&
              view.getCompNumerator(mCompNum) == 0 && view.getCompDenominator(mCompDen) == 0 &&
              view.getCompOffset(mCompOffset) == 0 && view.getCompNumeratorR(mCompNumR) == 0 &&
              view.getCompDenominatorR(mCompDenR) == 0 && view.getCompOffsetR(mCompOffsetR) == 0 &&
              view.getCompSpeedDyesub(mCompSpeedDyesub) == 0 &&
              view.getCompSpeedResin(mCompSpeedResin) == 0 &&
              view.getInitValueDyesub(mInitValueDyesub) == 0 &&
              view.getInitValueResin(mInitValueResin) == 0 &&
              view.getCellColumnHistory(mCellHistory) == 0 &&
              view.getNeighborHistory(mNeighborHistory) == 0;
    if (!ok) {
        RDF_LOG("Failed to retrieve heat history parameters from properties!");
        throw RdfException(ERROR_PROP_NOT_FOUND);
    }
}

// Values the model would divide by zero with, or read beyond its buffers and tables with, are
// refused here like missing ones, before any panel is touched.
void HeatHistory::checkParameters() const {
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
    for (int32_t v = 0; v < 256; ++v) {
        mDyeSubTarget[v] = targetOf(v, mCompNum, mCompDen, mCompOffset);
        mDyeSubEnergyTerm[v] = mul(v, mEnergyMultiplier);
        mResinEnergyTerm[v] = mul(v, mResinMultiplier);
    }
    // Resin level by the history of a column (q, 5 lines) and of its right (r) and left (l)
    // neighbours (3 lines each). Bit 1 of q is the pixel being written, bit 2 the line above.
    for (int q = 0; q < 32; ++q) {
        for (int r = 0; r < 8; ++r) {
            for (int l = 0; l < 8; ++l) {
                int32_t cell = mCellHistory[q];
                int32_t level;
                if ((q & 2) != 0) {
                    level = sub(sub(add(mBaseEnergy, cell), mNeighborHistory[8 + r]),
                                mNeighborHistory[8 + l]);
                } else {
                    int32_t neighbour = std::min(mNeighborHistory[l], mNeighborHistory[r]);
                    level = (cell >= neighbour && (q & 4) == 0) ? neighbour : cell;
                }
                int index = (q << 6) | (r << 3) | l;
                mResinLevel[index] = level;
                mResinTarget[index] = mVersion == 1
                                          ? targetOf(level, mCompNum, mCompDen, mCompOffset)
                                          : targetOf(level, mCompNumR, mCompDenR, mCompOffsetR);
            }
        }
    }
    if (mVersion == 1) {
        mEnergyDivider = TruncatingDivider(mEnergyMultiplier);
        mBulkDivision = TruncatingDivider(mBulkDivider);
    }
}

void HeatHistory::checkWidth(int width) const {
    if (width > mLineWidth) {
        RDF_LOG("Panel width %i exceeds the heat history line width %i", width, mLineWidth);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
}

// Corrects one pixel whose uncorrected level and target are given, writes it to `out` and runs
// the energy model one step. k is the pixel's buffer position.
template <bool Version1, bool Resin>
inline void HeatHistory::correctPixel(LineState& s, int k, int32_t level, int32_t target,
                                      uint8_t* out) {
    int32_t* const a = mEnergy1.data();
    int32_t* const b = mEnergy2.data();
    int32_t* const err = mError.data();
    const int32_t own = a[k + 2];

    int32_t corrected;
    if (Version1) {
        int32_t bulkPull = mul(sub(add(b[k + 2], b[k + 3]), mul(2, own)), mFlow3);
        int32_t sidePull = mul(sub(add(a[k + 1], a[k + 3]), mul(2, own)), mFlow2);
        int32_t predicted = add(own, add(bulkPull, sidePull) / 4096);
        corrected = mEnergyDivider.divide(
            sub(sub(target, mul(predicted, mCompSpeedDyesub)), mEnergyOffset));
    } else {
        int32_t speed = Resin ? mCompSpeedResin : mCompSpeedDyesub;
        corrected = add(level, mul(sub(sub(target, own), err[k + 1]), speed) / 4096);
    }
    corrected = std::min(std::max(corrected, 0), 255);
    *out = static_cast<uint8_t>(corrected);

    const int32_t* energyTerm = (Resin && !Version1) ? mResinEnergyTerm : mDyeSubEnergyTerm;
    int32_t e = add(add(energyTerm[corrected], own), mEnergyOffset) / 2;

    int32_t w1;
    int32_t w3;
    if (Version1) {
        w1 = re6(100, 100, s.e2, s.e1, e, b[k], b[k + 1], mFlow1, mFlow2, mFlow3, mFlow1);
        w3 = re6(s.e2, s.e1, b[k], b[k + 1], b[k + 2], mBulkDivision.divide(mul(b[k], 10)),
                 mBulkDivision.divide(mul(b[k + 2], 10)), mFlow4, mFlow5, mFlow6, mFlow7);
    } else {
        w1 = re4(s.e2, s.e1, e, b[k], b[k + 1], mFlow1, mFlow2, mFlow3, kElementCap);
        w3 = re4(b[k], b[k + 1], b[k + 2], s.e2, s.e1, mFlow4, mFlow5, mFlow7, kBulkCap);
    }
    a[k] = s.w0;
    b[k] = s.w2;
    s.w0 = w1;
    s.w2 = w3;
    s.e2 = s.e1;
    s.e1 = e;
    err[k] = add(sub(w1, s.target), mul(err[k], mErrorMultiplier) / 256);
    s.target = target;
}

template <bool Version1, class Rows>
void HeatHistory::dyeSubPass(Rows& rows, int firstLine, int lastLine, int first) {
    std::fill(mEnergy1.begin(), mEnergy1.end(), mInitValueDyesub);
    std::fill(mEnergy2.begin(), mEnergy2.end(), mInitValueDyesub);
    std::fill(mError.begin(), mError.end(), 0);
    const int count = rows.width() - first;
    uint8_t* const out = mLineBuffer.data();
    for (int y = firstLine; y <= lastLine; ++y) {
        const uint8_t* in = rows.line(y) + first;
        LineState s{mEnergy1[0], mEnergy2[0], 0, 0, 0};
        for (int k = 0; k < count; ++k) {
            int32_t level = in[k];
            correctPixel<Version1, false>(s, k, level, mDyeSubTarget[level], out + k);
        }
        rows.store(y, first, out, count);
    }
}

// Writes each line one line late, so that the history of the line below is known; the history
// bits come from lines not yet rewritten.
template <bool Version1, class Rows>
void HeatHistory::resinPass(Rows& rows, int firstLine, int lastLine, int first) {
    std::fill(mEnergy1.begin(), mEnergy1.end(), mInitValueResin);
    std::fill(mEnergy2.begin(), mEnergy2.end(), mInitValueResin);
    std::fill(mError.begin(), mError.end(), 0);
    std::fill(mColumnHistory.begin(), mColumnHistory.end(), 0);
    uint8_t* const h = mColumnHistory.data();
    uint8_t* const out = mLineBuffer.data();
    const int count = rows.width() - first;
    for (int y = firstLine; y <= lastLine + 1; ++y) {
        // The newest line read: its pixels enter the history; past the last data line, nothing.
        const uint8_t* in = y <= lastLine ? rows.line(y) + first : nullptr;
        auto shiftIn = [&](int index, int column) {
            bool on = in != nullptr && column < count && in[column] != 0;
            h[index] = static_cast<uint8_t>((h[index] << 1) | (on ? 1 : 0));
        };
        shiftIn(1, 0);
        if (y == firstLine) {
            for (int k = 0; k < count; ++k) {
                shiftIn(k + 2, k + 1);
            }
            continue;
        }
        LineState s{mEnergy1[0], mEnergy2[0], 0, 0, 0};
        for (int k = 0; k < count; ++k) {
            shiftIn(k + 2, k + 1);
            int pattern = ((h[k + 1] & 31) << 6) | ((h[k + 2] & 7) << 3) | (h[k] & 7);
            correctPixel<Version1, true>(s, k, mResinLevel[pattern], mResinTarget[pattern],
                                         out + k);
        }
        rows.store(y - 1, first, out, count);
    }
}

template <class Rows>
void HeatHistory::dyeSubHeatHistory(Rows& rows, int firstLine, int lastLine, int first) {
    checkWidth(rows.width());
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
    if (mVersion == 1) {
        resinPass<true>(rows, firstLine, lastLine, first);
    } else {
        resinPass<false>(rows, firstLine, lastLine, first);
    }
}

void HeatHistory::applyDyeSubHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine,
                                         int first) {
    BitmapRows rows(pixels, width);
    dyeSubHeatHistory(rows, firstLine, lastLine, first);
}

void HeatHistory::applyResinHeatHistory(uint8_t* pixels, int width, int firstLine, int lastLine,
                                        int first) {
    BitmapRows rows(pixels, width);
    resinHeatHistory(rows, firstLine, lastLine, first);
}
