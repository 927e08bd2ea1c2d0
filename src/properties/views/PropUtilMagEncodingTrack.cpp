// SPDX-License-Identifier: Apache-2.0
#include "PropUtilMagEncodingTrack.h"

namespace {

// Track1 and Track2 get their own categories; the default branch covers Track3 and any
// out-of-range value, so MagTrack(7) also yields MagneticEncodingTrack3.
EnumCategory::Category categoryOf(PropUtilMagEncodingTrack::MagTrack track) {
    switch (track) {
    case PropUtilMagEncodingTrack::Track1:
        return EnumCategory::MagneticEncodingTrack1;
    case PropUtilMagEncodingTrack::Track2:
        return EnumCategory::MagneticEncodingTrack2;
    default:
        return EnumCategory::MagneticEncodingTrack3;
    }
}

} // namespace

// The category is chosen once, in the base initializer, from the track argument.
PropUtilMagEncodingTrack::PropUtilMagEncodingTrack(boost::shared_ptr<Properties> properties,
                                                   MagTrack track)
    : PropUtilBase(categoryOf(track), properties) {}

PropUtilMagEncodingTrack::~PropUtilMagEncodingTrack() = default;

uint32_t PropUtilMagEncodingTrack::getEncodingMode(EnumPropertyValue::PropertyValue& out,
                                                   std::string* deviceCode) const {
    // Mode is read directly as an EnumPropertyValue, while the laminator mode is parsed from text.
    return read(EnumProperty::Mode, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getAddLeadingZeros(bool& out, std::string* deviceCode) const {
    // The three bool settings of a track all use readFlag.
    return readFlag(EnumProperty::AddLeadingZeros, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getReverseAllBits(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::ReverseAllBits, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getReverseBitOrder(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::ReverseBitOrder, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getBitDensity(unsigned int& out, std::string* deviceCode) const {
    // From here on the getter and property names differ: BitDensity reads Density, CharacterSize
    // reads Size, ASCIIOffset reads Offset and CharacterParity reads Parity.
    return read(EnumProperty::Density, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getCharacterSize(unsigned int& out,
                                                    std::string* deviceCode) const {
    return read(EnumProperty::Size, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getASCIIOffset(EnumPropertyValue::PropertyValue& out,
                                                  std::string* deviceCode) const {
    // The offset is an enum value, not a number.
    return read(EnumProperty::Offset, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getCharacterParity(EnumPropertyValue::PropertyValue& out,
                                                      std::string* deviceCode) const {
    return read(EnumProperty::Parity, out, deviceCode);
}

uint32_t PropUtilMagEncodingTrack::getLRCGeneration(EnumPropertyValue::PropertyValue& out,
                                                    std::string* deviceCode) const {
    // LRC generation is likewise read as an enum value.
    return read(EnumProperty::LRCGeneration, out, deviceCode);
}
