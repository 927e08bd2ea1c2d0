// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "PrintLine.h"
#include "Properties.h"

// A 3 x 3 unsharp mask over the colour lines of one card side, in place. Strength S (0..99) adds
// about S / (100 - S) times the difference between a pixel and the mean of its eight neighbours;
// S = 0 leaves lines unchanged and flat areas stay flat at any strength.
class Sharpness {
public:
    static constexpr int kDefaultSharpness = 50;
    // The strength table divides by 100 - S.
    static constexpr int kMaxSharpness = 99;

    Sharpness();
    ~Sharpness();
    Sharpness(const Sharpness&) = delete;
    Sharpness& operator=(const Sharpness&) = delete;

    // Reads the line width and strength; one call per card side.
    void initialize(boost::shared_ptr<Properties> props);
    // Sharpens a 32-bit line; lines of other depths are left alone.
    void apply(PrintLine* line);
    void free();

    int getLineCount() const { return mLineCount; }

private:
    void storeRow(int ringRow, const unsigned char* data, int pixels);

    boost::shared_ptr<Properties> mProperties;
    int mWidth;
    int mRing;
    int mLineCount;
    int mCentre[256];
    int mNeighbour[256];
    std::vector<int> mStorage; // four rows of mWidth pixels, four channels each
    int* mRows[4];
    bool mInitialized;
};
