// SPDX-License-Identifier: Apache-2.0
#include "PropUtilWhiteLevel.h"

PropUtilWhiteLevel::PropUtilWhiteLevel(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::WhiteLevel, properties) {}

PropUtilWhiteLevel::~PropUtilWhiteLevel() = default;

// These getters have no deviceCode parameter and always pass null to read, so a caller of this
// view never receives a device code.
uint32_t PropUtilWhiteLevel::getRedLevel(unsigned int& out) const {
    return read(EnumProperty::Red, out, nullptr);
}

uint32_t PropUtilWhiteLevel::getBlueLevel(unsigned int& out) const {
    // Blue is declared and defined before green; each getter reads the property of its own colour.
    return read(EnumProperty::Blue, out, nullptr);
}

uint32_t PropUtilWhiteLevel::getGreenLevel(unsigned int& out) const {
    return read(EnumProperty::Green, out, nullptr);
}
