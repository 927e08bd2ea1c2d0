// SPDX-License-Identifier: Apache-2.0
#include "PropUtilLamination.h"

// Passes the Lamination category, which both laminators share; per-cartridge settings use
// Lamination1 and Lamination2 through PropUtilLaminationSide.
PropUtilLamination::PropUtilLamination(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::Lamination, properties) {}

PropUtilLamination::~PropUtilLamination() = default;

uint32_t PropUtilLamination::getDwellTime(double& out, std::string* deviceCode) const {
    return read(EnumProperty::DwellTime, out, deviceCode);
}

uint32_t PropUtilLamination::getPosition(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Position, out, deviceCode);
}

uint32_t PropUtilLamination::getLaminationSide(EnumPropertyValue::PropertyValue& out,
                                               std::string* deviceCode) const {
    // Side is an enum value and is read straight into out.
    return read(EnumProperty::Side, out, deviceCode);
}
