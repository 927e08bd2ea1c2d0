#include "Sharpness.h"

#include <algorithm>

#include "Logging.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "SettingRead.h"

namespace {

constexpr int kChannels = 4;

} // namespace

Sharpness::Sharpness()
    : mWidth(0), mRing(0), mLineCount(0), mCentre(), mNeighbour(), mRows(), mInitialized(false) {}

Sharpness::~Sharpness() {
    free();
}

void Sharpness::free() {
    std::vector<int>().swap(mStorage);
    std::fill(mRows, mRows + 4, nullptr);
    mProperties.reset();
    mWidth = 0;
    mInitialized = false;
}

void Sharpness::initialize(boost::shared_ptr<Properties> props) {
    free();
    mProperties = props;

    PropUtilHidden hidden(props);
    const unsigned lineWidth = readPrintLineWidth(hidden);
    const unsigned resolutionX = readResolutionX(hidden);
    // Only the overlap of this width and a line's width is sharpened, so an oversized product
    // can safely be held to what an int row index reaches.
    unsigned long long width = (unsigned long long)lineWidth * (resolutionX / 300);
    mWidth = int(std::min<unsigned long long>(width, 1u << 20));
    mRing = 0;
    mLineCount = 0;

    int sharpness = kDefaultSharpness;
    const PropUtilImageColor imageColor(props);
    uint32_t code = readSetting(sharpness, [&](int& out) { return imageColor.getSharpness(out); });
    if (code != 0) {
        RDF_LOG("Error retrieving image color property sharpness, code = %x", code);
    }
    if (sharpness > kMaxSharpness) {
        RDF_LOG("Sharpness %i out of range, using %i", sharpness, kMaxSharpness);
        sharpness = kMaxSharpness;
    }
    const double divisor = 100.0 - double(sharpness);
    for (int v = 0; v < 256; ++v) {
        mCentre[v] = int(v * 800.0 / divisor);
        mNeighbour[v] = (mCentre[v] - 8 * v + 4) >> 3;
    }

    mStorage.assign(std::size_t(mWidth) * kChannels * 4, 0);
    for (int r = 0; r < 4; ++r) {
        mRows[r] = mStorage.data() + std::size_t(r) * mWidth * kChannels;
    }
    mInitialized = true;
}

void Sharpness::storeRow(int ringRow, const unsigned char* data, int pixels) {
    int* row = mRows[ringRow];
    for (int i = 0; i < pixels * kChannels; ++i) {
        row[i] = mNeighbour[data[i]];
    }
}

void Sharpness::apply(PrintLine* line) {
    // The filter reads four bytes per pixel; any other depth would be overrun.
    if (!mInitialized || line->iBpp != 32) {
        return;
    }
    unsigned char* data = line->pData;
    const int n = std::min(std::max(line->iWidth, 0), mWidth);
    if (mLineCount == 0) {
        // The first line also stands in for the two lines above it.
        storeRow(0, data, n);
        storeRow(1, data, n);
        mRing = 2;
    }
    storeRow(mRing, data, n);
    mRing = (mRing + 1) % 4;
    const int* r0 = mRows[(mRing + 3) % 4];
    const int* r1 = mRows[(mRing + 2) % 4];
    const int* r2 = mRows[(mRing + 1) % 4];

    for (int x = 1; x < n - 1; ++x) {
        const int left = (x - 1) * kChannels;
        const int centre = x * kChannels;
        const int right = (x + 1) * kChannels;
        for (int ch = 0; ch < 3; ++ch) {
            int s = mCentre[data[centre + ch]] - r2[left + ch] - r2[centre + ch] - r2[right + ch] -
                    r1[left + ch] - r1[right + ch] - r0[left + ch] - r0[centre + ch] -
                    r0[right + ch];
            s = (s + 4) >> 3;
            data[centre + ch] = (unsigned char)std::clamp(s, 0, 255);
        }
    }
    ++mLineCount;
}
