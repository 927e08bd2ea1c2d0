// SPDX-License-Identifier: Apache-2.0
#include "Sharpness.h"

#include <algorithm>
#include <cstring>

#include "HeadSettings.h"
#include "Logging.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "SettingReads.h"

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
    SettingReads()
        .read(sharpness, imageColor, &PropUtilImageColor::getSharpness)
        .report("Error retrieving image color property sharpness, code = %x");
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
    // The fourth channel is never sharpened, so its neighbour terms are not needed.
    int* __restrict row = mRows[ringRow];
    const int* __restrict neighbour = mNeighbour;
    for (int i = 0; i < pixels * kChannels; i += kChannels) {
        row[i] = neighbour[data[i]];
        row[i + 1] = neighbour[data[i + 1]];
        row[i + 2] = neighbour[data[i + 2]];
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
    const int* __restrict r0 = mRows[(mRing + 3) % 4];
    const int* __restrict r1 = mRows[(mRing + 2) % 4];
    const int* __restrict r2 = mRows[(mRing + 1) % 4];
    const int* __restrict centreOf = mCentre;

    // The eight neighbours of a pixel are the sums of its three columns (over the three rows)
    // less the middle row's own value. The column sums slide along the line, so each is formed
    // once instead of three times; the four channels of a pixel go together in one vector (the
    // fourth is worked out but never stored).
    if (n >= 3) {
        typedef int Int4 __attribute__((vector_size(16)));
        auto load = [](const int* p) {
            Int4 v;
            std::memcpy(&v, p, sizeof(v));
            return v;
        };
        auto columnSum = [&](int x) {
            const int at = x * kChannels;
            return load(r0 + at) + load(r1 + at) + load(r2 + at);
        };
        const Int4 zero = {0, 0, 0, 0};
        const Int4 full = {255, 255, 255, 255};
        Int4 before = columnSum(0);
        Int4 here = columnSum(1);
        for (int x = 1; x < n - 1; ++x) {
            unsigned char* pixel = data + std::size_t(x) * kChannels;
            const Int4 after = columnSum(x + 1);
            const Int4 centre = {centreOf[pixel[0]], centreOf[pixel[1]], centreOf[pixel[2]], 0};
            Int4 s = (centre - before - here - after + load(r1 + x * kChannels) + 4) >> 3;
            s = s < zero ? zero : s;
            s = s > full ? full : s;
            pixel[0] = (unsigned char)s[0];
            pixel[1] = (unsigned char)s[1];
            pixel[2] = (unsigned char)s[2];
            before = here;
            here = after;
        }
    }
    ++mLineCount;
}
