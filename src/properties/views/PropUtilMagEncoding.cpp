// SPDX-License-Identifier: Apache-2.0
#include "PropUtilMagEncoding.h"

// Passes the MagneticEncoding category, which all tracks share; per-track settings come from
// PropUtilMagEncodingTrack.
PropUtilMagEncoding::PropUtilMagEncoding(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::MagneticEncoding, properties) {}

PropUtilMagEncoding::~PropUtilMagEncoding() = default;

uint32_t PropUtilMagEncoding::getCoercivity(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::Coercivity, out, deviceCode);
}

uint32_t PropUtilMagEncoding::getShiftDataLeft(bool& out, std::string* deviceCode) const {
    // Boolean, so it goes through readFlag rather than read.
    return readFlag(EnumProperty::ShiftDataLeft, out, deviceCode);
}
