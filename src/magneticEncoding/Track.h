// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "EnumPropertyValue.h"

class Properties;

// The text of one magnetic track for the current card, with the track's encoding settings as
// the card's snapshot gives them. The text is card data: it is never logged.
class Track {
public:
    explicit Track(int capacity);
    ~Track();

    // Keeps the snapshot and reads the settings of track 1, 2 or 3 (any other number reads
    // track 3). Unreadable settings are logged and replaced by fixed fallbacks.
    int initTrackProperties(boost::shared_ptr<Properties> props, int trackNumber);

    // Appends one character; a full track throws RdfException(ERROR_INVALID_ARGUMENT).
    int addData(char c);
    void clearData() { mFillCount = 0; }
    // Copies the characters (no terminator) into `out`, which holds the capacity; returns the
    // number copied.
    int getContent(char* out) const;
    int getCapacity() const { return mCapacity; }
    int getFillCount() const { return mFillCount; }

    EnumPropertyValue::PropertyValue getEncodingMode() const { return mEncodingMode; }
    EnumPropertyValue::PropertyValue getLRCGeneration() const { return mLRCGeneration; }
    EnumPropertyValue::PropertyValue getCharacterParity() const { return mCharacterParity; }
    uint32_t getCharacterSize() const { return mCharacterSize; }
    uint32_t getBitDensity() const { return mBitDensity; }
    bool getReverseBitOrder() const { return mReverseBitOrder; }
    bool getAddLeadingZeros() const { return mAddLeadingZeros; }
    // The offset as a number: Null 0, Zero 48, Space and anything else 32.
    int getASCIIOffset() const;

private:
    std::vector<char> mCharacters;
    int mCapacity;
    int mFillCount;
    boost::shared_ptr<Properties> mProperties;
    uint32_t mCharacterSize;
    uint32_t mBitDensity;
    int mTrackIndex;
    EnumPropertyValue::PropertyValue mEncodingMode;
    EnumPropertyValue::PropertyValue mLRCGeneration;
    EnumPropertyValue::PropertyValue mCharacterParity;
    EnumPropertyValue::PropertyValue mASCIIOffset;
    bool mReverseBitOrder;
    bool mAddLeadingZeros;
};
