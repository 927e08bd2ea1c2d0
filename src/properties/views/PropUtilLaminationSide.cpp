// SPDX-License-Identifier: Apache-2.0
#include "PropUtilLaminationSide.h"

namespace {

// A two-way conditional called in the base initializer, so the category is chosen once, when the
// view is constructed.
EnumCategory::Category categoryOf(PropUtilLaminationSide::Cartridge cartridge) {
    return cartridge == PropUtilLaminationSide::First ? EnumCategory::Lamination1
                                                      : EnumCategory::Lamination2;
}

} // namespace

PropUtilLaminationSide::PropUtilLaminationSide(boost::shared_ptr<Properties> properties,
                                               Cartridge cartridge)
    : PropUtilBase(categoryOf(cartridge), properties) {}

PropUtilLaminationSide::~PropUtilLaminationSide() = default;

uint32_t PropUtilLaminationSide::getLaminatorMode(EnumLaminatorMode::LaminatorMode& out,
                                                  std::string* deviceCode) const {
    // Mode is stored as text and turned into a laminator mode by the given converter, whereas the
    // magnetic track mode is read directly as an EnumPropertyValue.
    return readTextAs(EnumProperty::Mode, out, deviceCode,
                      &EnumLaminatorMode::getEnumLaminatorModeFromString);
}

uint32_t PropUtilLaminationSide::getTemp(double& out, std::string* deviceCode) const {
    // Temperature is read as a double, the same as in the image transfer view.
    return read(EnumProperty::Temperature, out, deviceCode);
}

uint32_t PropUtilLaminationSide::getPosition(int& out, std::string* deviceCode) const {
    return read(EnumProperty::Position, out, deviceCode);
}
