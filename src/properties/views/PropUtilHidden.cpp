// SPDX-License-Identifier: Apache-2.0
#include "PropUtilHidden.h"

// Passes the Hidden category and the shared Properties to the base; the getters below name only a
// property, never a category.
PropUtilHidden::PropUtilHidden(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::Hidden, properties) {}

PropUtilHidden::~PropUtilHidden() = default;

uint32_t PropUtilHidden::getPrinterModel(std::string& out, std::string* deviceCode) const {
    // Hands out and deviceCode unchanged to the base read, so the return code and any device code
    // are whatever that read produces.
    return read(EnumProperty::PrinterModel, out, deviceCode);
}

uint32_t PropUtilHidden::getThermalHistoryVersion(unsigned int& out,
                                                  std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryVersion, out, deviceCode);
}

uint32_t PropUtilHidden::getPanelTOFSupport(bool& out, std::string* deviceCode) const {
    // Boolean properties go through readFlag rather than read; every bool getter in this class
    // does so, and a new flag getter should follow the same path.
    return readFlag(EnumProperty::PanelTOFSupport, out, deviceCode);
}

uint32_t PropUtilHidden::getHeatHistoryEnabled(bool& out, std::string* deviceCode) const {
    // The getter name and the property differ: heat-history enablement is read from
    // ThermalHistorySupport, so searching for a HeatHistory property finds nothing.
    return readFlag(EnumProperty::ThermalHistorySupport, out, deviceCode);
}

uint32_t PropUtilHidden::getPrintLineWidth(unsigned int& out, std::string* deviceCode) const {
    // Reads the Standard variant of the print line width; this class reads no other variant.
    return read(EnumProperty::PrintLineWidthStandard, out, deviceCode);
}

uint32_t PropUtilHidden::getPrintLineRightOverhang(unsigned int& out,
                                                   std::string* deviceCode) const {
    return read(EnumProperty::PrintLineRightOverhang, out, deviceCode);
}

uint32_t PropUtilHidden::getLuminLevelRed(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::LuminLevelRed, out, deviceCode);
}

uint32_t PropUtilHidden::getLuminLevelGreen(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::LuminLevelGreen, out, deviceCode);
}

uint32_t PropUtilHidden::getLuminLevelBlue(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::LuminLevelBlue, out, deviceCode);
}

uint32_t PropUtilHidden::getTopOfPageMargin(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::TopOfPageMargin, out, deviceCode);
}

uint32_t PropUtilHidden::getResolutionY(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::ResolutionY, out, deviceCode);
}

uint32_t PropUtilHidden::getResolutionX(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::ResolutionX, out, deviceCode);
}

uint32_t PropUtilHidden::getPrinterTechnology(EnumPropertyValue::PropertyValue& out,
                                              std::string* deviceCode) const {
    // Reads Technology straight into the enum; unlike getLaminatorDevice, out is not preset, so
    // after a nonzero return the caller should not rely on its value.
    return read(EnumProperty::Technology, out, deviceCode);
}

uint32_t PropUtilHidden::getOverlayHeatValue(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::OverlayHeatValue, out, deviceCode);
}

uint32_t PropUtilHidden::getLinearizationTableSupport(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::LinearizationTableSupport, out, deviceCode);
}

uint32_t PropUtilHidden::getKOverFPanelPreHeatOff(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::KOverFPanelPreHeatOff, out, deviceCode);
}

uint32_t PropUtilHidden::getHeatsealHeatValue(unsigned int& out, std::string* deviceCode) const {
    // The property is spelled HeatSealHeatValue while the getter says Heatseal.
    return read(EnumProperty::HeatSealHeatValue, out, deviceCode);
}

uint32_t PropUtilHidden::getEraseHeatValue(unsigned int& out, std::string* deviceCode) const {
    return read(EnumProperty::EraseHeatValue, out, deviceCode);
}

uint32_t PropUtilHidden::getLaminatorDevice(EnumPropertyValue::PropertyValue& out,
                                            std::string* deviceCode) const {
    // The preset comes before the read so that a successful read overwrites it; placed after the
    // read, it would replace every value read with Unknown.
    out = EnumPropertyValue::Unknown;
    return read(EnumProperty::LaminatorDevice, out, deviceCode);
}
