// SPDX-License-Identifier: Apache-2.0
#include "PropUtilDeviceOptions.h"

PropUtilDeviceOptions::PropUtilDeviceOptions(boost::shared_ptr<Properties> properties)
    : PropUtilBase(EnumCategory::DeviceOptions, properties) {}

PropUtilDeviceOptions::~PropUtilDeviceOptions() = default;

uint32_t PropUtilDeviceOptions::getResinScrambleRequested(bool& out,
                                                          std::string* deviceCode) const {
    // Boolean options go through readFlag, so `out` keeps its old value unless both value and
    // device code were read.
    return readFlag(EnumProperty::ResinScramble, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getJobDataEncrypt(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::EncryptJobData, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getPrintmode(EnumPropertyValue::PropertyValue& out,
                                             std::string* deviceCode) const {
    // Printmode is symbolic and goes through read, so `out` can already be written when only the
    // device code fails.
    return read(EnumProperty::Printmode, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getWriteOnly(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::WriteOnly, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getDisablePrinting(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::DisablePrinting, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getInvertFPanel(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::InvertFPanel, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getDualPass(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::DualPass, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getPrintBackSideOnly(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::BackSideOnly, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getPrintBackOnFront(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::BackOnFront, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getSplitRibbon(bool& out, std::string* deviceCode) const {
    return readFlag(EnumProperty::SplitRibbon, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getPrintBothSides(bool& out, std::string* deviceCode) const {
    // Both-sides printing is read from the DualSided property.
    return readFlag(EnumProperty::DualSided, out, deviceCode);
}

uint32_t PropUtilDeviceOptions::getTransferFilmType(EnumTransferFilmType::TransferFilmType& out,
                                                    std::string* deviceCode) const {
    // The film type is stored as text and converted by its own enum's lookup; a missing property
    // returns ERROR_PROP_NOT_FOUND's code before any read.
    return readTextAs(EnumProperty::TransferFilmType, out, deviceCode,
                      &EnumTransferFilmType::getEnumTransferFilmTypeFromString);
}

uint32_t PropUtilDeviceOptions::getRibbonType(EnumRibbonType::RibbonType& out,
                                              std::string* deviceCode) const {
    // Same text-and-lookup path as the film type, using the ribbon-type enum.
    return readTextAs(EnumProperty::RibbonType, out, deviceCode,
                      &EnumRibbonType::getEnumRibbonTypeFromString);
}

uint32_t PropUtilDeviceOptions::getExclusionArea(EnumPropertyValue::PropertyValue& out,
                                                 std::string* deviceCode, bool back) const {
    // Only `back` picks the property; the read is then the same symbolic read as Printmode.
    return read(back ? EnumProperty::ExclusionAreaBack : EnumProperty::ExclusionAreaFront, out,
                deviceCode);
}

uint32_t PropUtilDeviceOptions::getYMCunderK(bool& out, std::string* deviceCode, bool back) const {
    // Like getExclusionArea, `back` picks the side, but through readFlag, so `out` is written only
    // on full success.
    return readFlag(back ? EnumProperty::YMCunderKBack : EnumProperty::YMCunderKFront, out,
                    deviceCode);
}

uint32_t PropUtilDeviceOptions::getResinScrambleEnabled(bool& out, std::string*) const {
    // The pointer parameter is ignored; only the enabled flag of ResinScramble is read.
    return readEnabled(EnumProperty::ResinScramble, out);
}
