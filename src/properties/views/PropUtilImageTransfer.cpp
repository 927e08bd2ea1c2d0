// SPDX-License-Identifier: Apache-2.0
#include "PropUtilImageTransfer.h"

// Passes the ImageTransfer category to the base.
PropUtilImageTransfer::PropUtilImageTransfer(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::ImageTransfer, properties) {}

PropUtilImageTransfer::~PropUtilImageTransfer() = default;

uint32_t PropUtilImageTransfer::getDwellTime(double& out, std::string* deviceCode) const {
    // Lamination reads the same DwellTime id; the only difference is the category passed to the
    // base. Both values are doubles.
    return read(EnumProperty::DwellTime, out, deviceCode);
}

uint32_t PropUtilImageTransfer::getTemp(double& out, std::string* deviceCode) const {
    return read(EnumProperty::Temperature, out, deviceCode);
}
