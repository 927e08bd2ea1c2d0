#include "WrinkleCompensation.h"

#include <algorithm>

#include "BitmapRows.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "Panel.h"
#include "PanelRows.h"
#include "PropUtilWrinkleCompensation.h"
#include "RdfException.h"

WrinkleCompensation::WrinkleCompensation(boost::shared_ptr<Properties> props)
    : mProperties(props), mAverageLineBurn(false), mPixelCount(0), mLeftOffset(0), mLevel(0) {
    PropUtilWrinkleCompensation view(props);
    bool ok = view.getAverageLineBurn(mAverageLineBurn) == 0 &&
              view.getAverageLineBurnPixelCount(mPixelCount) == 0 &&
              view.getLeftOffset(mLeftOffset) == 0 && view.getLevel(mLevel) == 0;
    if (!ok) {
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
        for (int j = 0; j < n; ++j) {
            leftSum += static_cast<uint64_t>(static_cast<float>(leftBand[j]) * mLeftWeights[j]);
            rightSum += static_cast<uint64_t>(static_cast<float>(rightBand[j]) * mRightWeights[j]);
        }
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
