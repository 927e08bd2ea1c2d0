// SPDX-License-Identifier: Apache-2.0
#include "PropUtilBlackThreshold.h"

PropUtilBlackThreshold::PropUtilBlackThreshold(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::BlackThreshold, properties) {}

PropUtilBlackThreshold::~PropUtilBlackThreshold() = default;

uint32_t PropUtilBlackThreshold::getRedThreshold(unsigned int& out) const {
    // Reads an unsigned value; passing nullptr means no device code is asked for, so only the
    // value read can fail.
    return read(EnumProperty::Red, out, nullptr);
}

uint32_t PropUtilBlackThreshold::getBlueThreshold(unsigned int& out) const {
    return read(EnumProperty::Blue, out, nullptr);
}

uint32_t PropUtilBlackThreshold::getGreenThreshold(unsigned int& out) const {
    return read(EnumProperty::Green, out, nullptr);
}
