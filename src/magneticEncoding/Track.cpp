// SPDX-License-Identifier: Apache-2.0
#include "Track.h"

#include <algorithm>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "PropUtilMagEncodingTrack.h"
#include "Properties.h"
#include "RdfException.h"
#include "SettingReads.h"

namespace {

// Used as the bit density until initTrackProperties runs, and again whenever the track's bit
// density cannot be read.
constexpr uint32_t kFallbackBitDensity = 210;
// No character size suits every track; 0 makes encoding refuse the track rather than write a
// stripe in a format nobody asked for.
constexpr uint32_t kFallbackCharacterSize = 0;

} // namespace

// A negative capacity is clamped to 0, so Track(-5) holds no characters and its first addData
// throws. The buffer is zero-filled. Every setting holds its fallback until initTrackProperties
// reads the card's own.
Track::Track(int capacity)
    : mCharacters(static_cast<size_t>(std::max(capacity, 0)), 0), mCapacity(std::max(capacity, 0)),
      mFillCount(0), mCharacterSize(kFallbackCharacterSize), mBitDensity(kFallbackBitDensity),
      mTrackIndex(0), mEncodingMode(EnumPropertyValue::ISO),
      mLRCGeneration(EnumPropertyValue::None), mCharacterParity(EnumPropertyValue::Odd),
      mASCIIOffset(EnumPropertyValue::Space), mReverseBitOrder(false), mAddLeadingZeros(false) {}

Track::~Track() {}

// Holding the shared pointer keeps the snapshot alive as long as this track. The result is always
// 0, because unreadable settings are only reported and never returned.
int Track::initTrackProperties(boost::shared_ptr<Properties> props, int trackNumber) {
    mProperties = props;
    // The index selects the view's track. Track 1 gives 0 and track 2 gives 1; 3, 0 or 7 all give
    // 2.
    mTrackIndex = trackNumber == 1 ? 0 : trackNumber == 2 ? 1 : 2;
    PropUtilMagEncodingTrack view(props,
                                  static_cast<PropUtilMagEncodingTrack::MagTrack>(mTrackIndex));

    // Each setting starts from its fallback, since the track keeps the last card's settings.
    using View = PropUtilMagEncodingTrack;
    mEncodingMode = EnumPropertyValue::ISO;
    SettingReads()
        .read(mEncodingMode, view, &View::getEncodingMode)
        .report("Error retrieving property: PropUtilMagEncodingTrack::getEncodingMode, code: %x");
    mLRCGeneration = EnumPropertyValue::None;
    SettingReads()
        .read(mLRCGeneration, view, &View::getLRCGeneration)
        .report("Error retrieving property: PropUtilMagEncodingTrack::mLRCGeneration, code: %x");
    mCharacterParity = EnumPropertyValue::Odd;
    SettingReads()
        .read(mCharacterParity, view, &View::getCharacterParity)
        .report(
            "Error retrieving property: PropUtilMagEncodingTrack::getCharacterParity, code: %x");
    mASCIIOffset = EnumPropertyValue::Space;
    SettingReads()
        .read(mASCIIOffset, view, &View::getASCIIOffset)
        .report("Error retrieving property: PropUtilMagEncodingTrack::getASCIIOffset, code: %x");
    mCharacterSize = kFallbackCharacterSize;
    SettingReads()
        .read(mCharacterSize, view, &View::getCharacterSize)
        .report("Error retrieving property: PropUtilMagEncodingTrack::getCharacterSize, code: %x");
    mBitDensity = kFallbackBitDensity;
    SettingReads()
        .read(mBitDensity, view, &View::getBitDensity)
        .report("Error retrieving property: PropUtilMagEncodingTrack::getBitDensity, code: %x");
    mReverseBitOrder = false;
    SettingReads()
        .read(mReverseBitOrder, view, &View::getReverseBitOrder)
        .report(
            "Error retrieving property: PropUtilMagEncodingTrack::getReverseBitOrder, code: %x");
    mAddLeadingZeros = false;
    SettingReads()
        .read(mAddLeadingZeros, view, &View::getAddLeadingZeros)
        .report(
            "Error retrieving property: PropUtilMagEncodingTrack::getAddLeadingZeros, code: %x");
    return 0;
}

// With capacity 3, the first three characters fill slots 0 to 2. The fourth throws and leaves the
// fill count at 3.
int Track::addData(char c) {
    if (mFillCount >= mCapacity) {
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    mCharacters[static_cast<size_t>(mFillCount)] = c;
    ++mFillCount;
    return 0;
}

// Only the first mFillCount characters are copied. clearData resets just the count, so characters
// from before it stay in the buffer but are never copied out. After clearData this copies nothing
// and returns 0.
int Track::getContent(char* out) const {
    std::copy(mCharacters.begin(), mCharacters.begin() + mFillCount, out);
    return mFillCount;
}

// 48 and 32 are the ASCII codes of '0' and ' '.
int Track::getASCIIOffset() const {
    switch (mASCIIOffset) {
    case EnumPropertyValue::Null:
        return 0;
    case EnumPropertyValue::Zero:
        return 48;
    default:
        return 32;
    }
}
