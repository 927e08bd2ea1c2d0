// SPDX-License-Identifier: Apache-2.0
#include "PropUtilCard.h"

PropUtilCard::PropUtilCard(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::Card, properties) {}

PropUtilCard::~PropUtilCard() = default;

uint32_t PropUtilCard::getCardThickness(unsigned int& out, std::string* deviceCode) const {
    // Read as unsigned, with the device code read after the value when `deviceCode` is given.
    return read(EnumProperty::Thickness, out, deviceCode);
}

uint32_t PropUtilCard::getCardHopper(EnumPropertyValue::PropertyValue& out,
                                     std::string* deviceCode) const {
    // Hopper is symbolic: its text maps to a PropertyValue, and an unlisted word gives Unknown.
    return read(EnumProperty::Hopper, out, deviceCode);
}
