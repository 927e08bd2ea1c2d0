// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Encoding of one magnetic track.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilMagEncodingTrack : public PropUtilBase {
public:
    // Which track the view reads; any other value reads track 3.
    enum MagTrack : int { Track1 = 0, Track2 = 1, Track3 = 2 };

    PropUtilMagEncodingTrack(boost::shared_ptr<Properties> properties, MagTrack track);
    ~PropUtilMagEncodingTrack() override;

    uint32_t getEncodingMode(EnumPropertyValue::PropertyValue& out,
                             std::string* deviceCode = nullptr) const;
    uint32_t getAddLeadingZeros(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getReverseAllBits(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getReverseBitOrder(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getBitDensity(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCharacterSize(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getASCIIOffset(EnumPropertyValue::PropertyValue& out,
                            std::string* deviceCode = nullptr) const;
    uint32_t getCharacterParity(EnumPropertyValue::PropertyValue& out,
                                std::string* deviceCode = nullptr) const;
    uint32_t getLRCGeneration(EnumPropertyValue::PropertyValue& out,
                              std::string* deviceCode = nullptr) const;
};
