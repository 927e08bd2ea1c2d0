// SPDX-License-Identifier: Apache-2.0
#include "WrinkleCompensation.h"

#include <algorithm>
#include <cstring>

#include "BitmapRows.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "Panel.h"
#include "PanelRows.h"
#include "PropUtilWrinkleCompensation.h"
#include "RdfException.h"
#include "SettingReads.h"

WrinkleCompensation::WrinkleCompensation(boost::shared_ptr<Properties> props)
    : mProperties(props), mAverageLineBurn(false), mPixelCount(0), mLeftOffset(0), mLevel(0) {
    using View = PropUtilWrinkleCompensation;
    View view(props);
    // Every setting is needed: any that cannot be read fails the correction.
    SettingReads settings;
    settings.read(mAverageLineBurn, view, &View::getAverageLineBurn)
        .read(mPixelCount, view, &View::getAverageLineBurnPixelCount)
        .read(mLeftOffset, view, &View::getLeftOffset)
        .read(mLevel, view, &View::getLevel);
    if (settings.failed()) {
        RDF_LOG("Failed to retrieve wrinkle compensation properties!");
        throw RdfException(ERROR_PROP_NOT_FOUND);
    }
}

WrinkleCompensation::~WrinkleCompensation() = default;

// The weights are single-precision values, as the printers were tuned with.
void WrinkleCompensation::prepareWeights() {
    if (mLeftWeights.size() == mPixelCount) {
        return;
    }
    const float n = static_cast<float>(mPixelCount);
    mLeftWeights.resize(mPixelCount);
    mRightWeights.resize(mPixelCount);
    for (unsigned j = 0; j < mPixelCount; ++j) {
        mLeftWeights[j] = (static_cast<float>(j) * -100.0f / n + 100.0f) / 100.0f;
        mRightWeights[j] = (static_cast<float>(j + 1) * 100.0f / n) / 100.0f;
    }
}

namespace {

// The sum over j of trunc(pixels[j] * weights[j]), each product in single precision. The
// weights lie in 0..1, so each product lies in 0..255 and
// truncates to the same whole number as a 32-bit integer as it would as a 64-bit one; the sum
// is exact in either order. Four products at a time in vectors of the compiler's vector
// extension (SSE2 on x86-64), the rest one by one.
uint64_t weightedSum(const uint8_t* pixels, const float* weights, int count) {
    typedef float Float4 __attribute__((vector_size(16)));
    typedef int32_t Int4 __attribute__((vector_size(16)));
    typedef uint8_t Bytes4 __attribute__((vector_size(4)));
    Int4 sums = {0, 0, 0, 0};
    int j = 0;
    // Lane sums stay below 2^31 for any band narrower than 2^23 pixels.
    const int vectorCount = count < (1 << 23) ? count : 0;
    for (; j + 4 <= vectorCount; j += 4) {
        Bytes4 bytes;
        std::memcpy(&bytes, pixels + j, sizeof(bytes));
        const Float4 values = __builtin_convertvector(bytes, Float4);
        Float4 w;
        std::memcpy(&w, weights + j, sizeof(w));
        sums += __builtin_convertvector(values * w, Int4);
    }
    uint64_t sum = static_cast<uint64_t>(sums[0]) + static_cast<uint64_t>(sums[1]) +
                   static_cast<uint64_t>(sums[2]) + static_cast<uint64_t>(sums[3]);
    for (; j < count; ++j) {
        sum += static_cast<uint64_t>(static_cast<float>(pixels[j]) * weights[j]);
    }
    return sum;
}

} // namespace

WrinkleCompensation::MarginHeat WrinkleCompensation::marginHeat(const uint8_t* line, int width,
                                                                int first) {
    const int f = std::min(std::max(first, 0), std::max(width, 0));
    const unsigned cardWidth = static_cast<unsigned>(width - f);
    // Without a band width the weighted sums would divide by zero: sum plainly instead.
    const bool weighted = mAverageLineBurn && mPixelCount > 0 && cardWidth > mPixelCount;

    uint64_t leftSum = 0;
    uint64_t rightSum = 0;
    uint64_t denominator;
    if (weighted) {
        prepareWeights();
        const int n = static_cast<int>(mPixelCount);
        const uint8_t* leftBand = line + f;
        const uint8_t* rightBand = line + width - n;
        leftSum = weightedSum(leftBand, mLeftWeights.data(), n);
        rightSum = weightedSum(rightBand, mRightWeights.data(), n);
        denominator = 100ull * mPixelCount;
    } else {
        for (int x = f; x < width; ++x) {
            leftSum += line[x];
        }
        denominator = cardWidth == 0 ? 1 : 100ull * cardWidth;
    }

    MarginHeat heat;
    heat.left = static_cast<unsigned>(
        std::min<uint64_t>((leftSum * mLevel + denominator / 2) / denominator, 255));
    heat.right = static_cast<unsigned>(
        std::min<uint64_t>((rightSum * mLevel + denominator / 2) / denominator, 255));
    // The two margin values always differ once the margin is heated at all.
    if (heat.left == heat.right && heat.left != 0) {
        heat.left = heat.left == 255 ? 254 : heat.left + 1;
    }
    return heat;
}

template <class Rows>
void WrinkleCompensation::compensate(Rows& rows, int firstLine, int lastLine, int first) {
    const int width = rows.width();
    const int f = std::min(std::max(first, 0), std::max(width, 0));
    if (static_cast<long long>(mLeftOffset) >= f) {
        return;
    }
    const int from = static_cast<int>(mLeftOffset);
    const int count = f - from;
    mMargin.resize(static_cast<std::size_t>(count));
    for (int y = firstLine; y <= lastLine; ++y) {
        MarginHeat heat = marginHeat(rows.line(y), width, f);
        std::fill(mMargin.begin(), mMargin.end(), static_cast<uint8_t>(heat.left));
        if (mAverageLineBurn && count > 1) {
            mMargin[1] = static_cast<uint8_t>(heat.right);
        }
        rows.store(y, from, mMargin.data(), count);
    }
}

void WrinkleCompensation::applyToBitmap(uint8_t* pixels, int width, int firstLine, int lastLine,
                                        int first) {
    BitmapRows rows(pixels, width);
    compensate(rows, firstLine, lastLine, first);
}

void WrinkleCompensation::apply(Panel* panel, int first) {
    if (panel->isBlank() || panel->isResin() || panel->isResinScramble() || panel->isHeatSeal()) {
        return;
    }
    if (!panel->isDyeSub()) {
        RDF_LOG("Panel media neither resin, heatseal nor dyesub!");
        throw RdfException(ERROR_PANEL_MEDIA_UNKNOWN);
    }
    PanelRows rows(*panel);
    compensate(rows, panel->getIdxFirstDataLine(), panel->getIdxLastDataLine(), first);
}
