// SPDX-License-Identifier: Apache-2.0
#include "PropUtilFlattener.h"

PropUtilFlattener::PropUtilFlattener(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::Flattener, properties) {}

PropUtilFlattener::~PropUtilFlattener() = default;

uint32_t PropUtilFlattener::getEnabled(bool& out, std::string* deviceCode) const {
    // The Enabled property is read through readFlag, so `out` is left unchanged on any failure.
    return readFlag(EnumProperty::Enabled, out, deviceCode);
}

uint32_t PropUtilFlattener::getDelay(unsigned int& out, std::string* deviceCode) const {
    // Delay is unsigned, while the two offsets below are signed int reads.
    return read(EnumProperty::Delay, out, deviceCode);
}

uint32_t PropUtilFlattener::getTemperatureOffset(int& out, std::string* deviceCode) const {
    // Signed so that the stored offset can fall below zero.
    return read(EnumProperty::TemperatureOffset, out, deviceCode);
}

uint32_t PropUtilFlattener::getDwellTimeOffset(int& out, std::string* deviceCode) const {
    return read(EnumProperty::DwellTimeOffset, out, deviceCode);
}
