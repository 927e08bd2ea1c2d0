// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Colour balance, gamma, sharpness and head heat settings of the image.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilImageColor : public PropUtilBase {
public:
    // Explicit, so a Properties pointer never turns into this view by implicit conversion.
    explicit PropUtilImageColor(boost::shared_ptr<Properties> properties);
    ~PropUtilImageColor() override;

    // Every getter here outputs a signed int except getResinDither, so balances and offsets may be
    // negative.
    uint32_t getCBalance(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getMBalance(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getYBalance(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getGamma(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getContrast(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getSharpness(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEraseHeatOffset(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getOverlayHeatOffset(int& out, std::string* deviceCode = nullptr) const;
    // Back and front resin heat come from the HeatBack and HeatFront properties.
    uint32_t getResinHeatBack(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getResinHeatFront(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getDyeSubIntensity(int& out, std::string* deviceCode = nullptr) const;
    // Outputs an enum value rather than a number.
    uint32_t getResinDither(EnumPropertyValue::PropertyValue& out,
                            std::string* deviceCode = nullptr) const;
};
