// SPDX-License-Identifier: Apache-2.0
#include "PropUtilWrinkleCompensation.h"

// Passes the WrinkleCompensation category to the base; every property read here carries a
// WrinkleComp prefix.
PropUtilWrinkleCompensation::PropUtilWrinkleCompensation(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::WrinkleCompensation, properties) {}

PropUtilWrinkleCompensation::~PropUtilWrinkleCompensation() = default;

uint32_t PropUtilWrinkleCompensation::getAverageLineBurn(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::WrinkleCompAverageLineBurn, out, deviceCode);
}

uint32_t PropUtilWrinkleCompensation::getEnabled(bool& out, std::string* deviceCode) const {
    // getEnabled reads WrinkleCompSupport, so in this view enablement and support are one flag.
    return readFlag(EnumProperty::WrinkleCompSupport, out, deviceCode);
}

uint32_t PropUtilWrinkleCompensation::getLevel(unsigned int& out, std::string* deviceCode) const {
    // The level, the left offset and the pixel count are all read as unsigned ints.
    return read(EnumProperty::WrinkleCompLevel, out, deviceCode);
}

uint32_t PropUtilWrinkleCompensation::getLeftOffset(unsigned int& out,
                                                    std::string* deviceCode) const {
    return read(EnumProperty::WrinkleCompLeftOffset, out, deviceCode);
}

uint32_t PropUtilWrinkleCompensation::getAverageLineBurnPixelCount(unsigned int& out,
                                                                   std::string* deviceCode) const {
    return read(EnumProperty::WrinkleCompAverageLineBurnPixelCount, out, deviceCode);
}
