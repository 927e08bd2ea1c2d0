// SPDX-License-Identifier: Apache-2.0
#include "PropUtilImagePosition.h"

// Passes the ImagePosition category to the base.
PropUtilImagePosition::PropUtilImagePosition(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::ImagePosition, properties) {}

PropUtilImagePosition::~PropUtilImagePosition() = default;

uint32_t PropUtilImagePosition::getVertical(int& out, std::string* deviceCode) const {
    // Both offsets are read as signed ints, so a shift in either direction fits.
    return read(EnumProperty::Vertical, out, deviceCode);
}

uint32_t PropUtilImagePosition::getHorizontal(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Horizontal, out, deviceCode);
}
