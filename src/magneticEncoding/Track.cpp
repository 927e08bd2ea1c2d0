// SPDX-License-Identifier: Apache-2.0
#include "Track.h"

#include <algorithm>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "PropUtilMagEncodingTrack.h"
#include "Properties.h"
#include "RdfException.h"

namespace {

constexpr uint32_t kFallbackBitDensity = 210;
// No character size suits every track; 0 makes encoding refuse the track rather than write a
// stripe in a format nobody asked for.
constexpr uint32_t kFallbackCharacterSize = 0;

} // namespace

Track::Track(int capacity)
    : mCharacters(static_cast<size_t>(std::max(capacity, 0)), 0), mCapacity(std::max(capacity, 0)),
      mFillCount(0), mCharacterSize(kFallbackCharacterSize), mBitDensity(kFallbackBitDensity),
      mTrackIndex(0), mEncodingMode(EnumPropertyValue::ISO),
      mLRCGeneration(EnumPropertyValue::None), mCharacterParity(EnumPropertyValue::Odd),
      mASCIIOffset(EnumPropertyValue::Space), mReverseBitOrder(false), mAddLeadingZeros(false) {}

Track::~Track() {}

int Track::initTrackProperties(boost::shared_ptr<Properties> props, int trackNumber) {
    mProperties = props;
    mTrackIndex = trackNumber == 1 ? 0 : trackNumber == 2 ? 1 : 2;
    PropUtilMagEncodingTrack view(props,
                                  static_cast<PropUtilMagEncodingTrack::MagTrack>(mTrackIndex));

    if (uint32_t code = view.getEncodingMode(mEncodingMode)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getEncodingMode, code: %x",
                code);
        mEncodingMode = EnumPropertyValue::ISO;
    }
    if (uint32_t code = view.getLRCGeneration(mLRCGeneration)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::mLRCGeneration, code: %x",
                code);
        mLRCGeneration = EnumPropertyValue::None;
    }
    if (uint32_t code = view.getCharacterParity(mCharacterParity)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getCharacterParity, code: %x",
                code);
        mCharacterParity = EnumPropertyValue::Odd;
    }
    if (uint32_t code = view.getASCIIOffset(mASCIIOffset)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getASCIIOffset, code: %x",
                code);
        mASCIIOffset = EnumPropertyValue::Space;
    }
    unsigned int size = 0;
    if (uint32_t code = view.getCharacterSize(size)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getCharacterSize, code: %x",
                code);
        size = kFallbackCharacterSize;
    }
    mCharacterSize = size;
    unsigned int density = 0;
    if (uint32_t code = view.getBitDensity(density)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getBitDensity, code: %x",
                code);
        density = kFallbackBitDensity;
    }
    mBitDensity = density;
    if (uint32_t code = view.getReverseBitOrder(mReverseBitOrder)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getReverseBitOrder, code: %x",
                code);
        mReverseBitOrder = false;
    }
    if (uint32_t code = view.getAddLeadingZeros(mAddLeadingZeros)) {
        RDF_LOG("Error retrieving property: PropUtilMagEncodingTrack::getAddLeadingZeros, code: %x",
                code);
        mAddLeadingZeros = false;
    }
    return 0;
}

int Track::addData(char c) {
    if (mFillCount >= mCapacity) {
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    mCharacters[static_cast<size_t>(mFillCount)] = c;
    ++mFillCount;
    return 0;
}

int Track::getContent(char* out) const {
    std::copy(mCharacters.begin(), mCharacters.begin() + mFillCount, out);
    return mFillCount;
}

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
