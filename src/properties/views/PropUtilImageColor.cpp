// SPDX-License-Identifier: Apache-2.0
#include "PropUtilImageColor.h"

// Passes the ImageColor category to the base; the getters name only properties.
PropUtilImageColor::PropUtilImageColor(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::ImageColor, properties) {}

PropUtilImageColor::~PropUtilImageColor() = default;

uint32_t PropUtilImageColor::getCBalance(int& out, std::string* deviceCode) const {
    // The C, M and Y balance getters map to BalanceCyan, BalanceMagenta and BalanceYellow, and all
    // three are read as int, so a balance below zero fits in out.
    return read(EnumProperty::BalanceCyan, out, deviceCode);
}

uint32_t PropUtilImageColor::getMBalance(int& out, std::string* deviceCode) const {
    return read(EnumProperty::BalanceMagenta, out, deviceCode);
}

uint32_t PropUtilImageColor::getYBalance(int& out, std::string* deviceCode) const {
    return read(EnumProperty::BalanceYellow, out, deviceCode);
}

uint32_t PropUtilImageColor::getGamma(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Gamma, out, deviceCode);
}

uint32_t PropUtilImageColor::getContrast(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Contrast, out, deviceCode);
}

uint32_t PropUtilImageColor::getSharpness(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Sharpness, out, deviceCode);
}

uint32_t PropUtilImageColor::getEraseHeatOffset(int& out, std::string* deviceCode) const {
    return read(EnumProperty::EraseHeatOffset, out, deviceCode);
}

uint32_t PropUtilImageColor::getOverlayHeatOffset(int& out, std::string* deviceCode) const {
    return read(EnumProperty::OverlayHeatOffset, out, deviceCode);
}

uint32_t PropUtilImageColor::getResinHeatBack(int& out, std::string* deviceCode) const {
    // The resin heat getters read the plain HeatBack and HeatFront properties, which carry no
    // Resin prefix.
    return read(EnumProperty::HeatBack, out, deviceCode);
}

uint32_t PropUtilImageColor::getResinHeatFront(int& out, std::string* deviceCode) const {
    return read(EnumProperty::HeatFront, out, deviceCode);
}

uint32_t PropUtilImageColor::getDyeSubIntensity(int& out, std::string* deviceCode) const {
    return read(EnumProperty::DyeSubIntensity, out, deviceCode);
}

uint32_t PropUtilImageColor::getResinDither(EnumPropertyValue::PropertyValue& out,
                                            std::string* deviceCode) const {
    // This is the only getter in the class whose output is not an int; dithering is read as an
    // EnumPropertyValue.
    return read(EnumProperty::ResinDither, out, deviceCode);
}
