// SPDX-License-Identifier: Apache-2.0
#include "PropUtilBase.h"

PropUtilBase::PropUtilBase(EnumCategory::Category category,
                           boost::shared_ptr<Properties> properties)
    : mCategory(category), mProperties(properties) {}

PropUtilBase::~PropUtilBase() = default;

Prop PropUtilBase::requireProperty(EnumProperty::Property property) const {
    // Checks existence first so that a missing property fails with its readable name rather than
    // with whatever getProperty would raise.
    if (!mProperties->propertyExists(mCategory, property)) {
        throw RdfException(ERROR_PROP_NOT_FOUND, EnumProperty::getEnumPropertyString(property));
    }
    return mProperties->getProperty(mCategory, property);
}

void PropUtilBase::readDeviceCode(const Prop& prop, std::string* deviceCode) {
    // A null pointer means the caller wants no device code, and nothing is read.
    if (deviceCode) {
        prop.getDeviceCode(*deviceCode);
    }
}

template <typename T>
void PropUtilBase::readExactly(EnumProperty::Property property, T& out,
                               std::string* deviceCode) const {
    // Reads the value before the device code, so `out` is already written when the device-code
    // read throws.
    Prop prop = requireProperty(property);
    prop.getValue(out);
    readDeviceCode(prop, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property,
                               EnumPropertyValue::PropertyValue& out,
                               std::string* deviceCode) const {
    Prop prop = requireProperty(property);
    // Symbolic values are stored as text and mapped afterwards, so a property of another type
    // fails in the text read, not in the mapping.
    std::string text;
    prop.getValue(text);
    out = EnumPropertyValue::getEnumPropertyValueFromString(text);
    readDeviceCode(prop, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property, bool& out,
                               std::string* deviceCode) const {
    readExactly(property, out, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property, double& out,
                               std::string* deviceCode) const {
    readExactly(property, out, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property, int& out,
                               std::string* deviceCode) const {
    readExactly(property, out, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property, std::string& out,
                               std::string* deviceCode) const {
    readExactly(property, out, deviceCode);
}

void PropUtilBase::getProperty(EnumProperty::Property property, unsigned int& out,
                               std::string* deviceCode) const {
    readExactly(property, out, deviceCode);
}

void PropUtilBase::getPropertyEnabled(EnumProperty::Property property, bool& out) const {
    // Reads only the enabled flag, not the value; a missing property throws as in the other reads.
    out = requireProperty(property).isEnabled();
}

uint32_t PropUtilBase::readFlag(EnumProperty::Property property, bool& out,
                                std::string* deviceCode) const {
    // Reads into a local, so `out` stays untouched on any failure; for example, a value of true
    // whose device code is missing returns the error code and leaves `out` unchanged.
    bool value = false;
    uint32_t code = read(property, value, deviceCode);
    if (code == 0) {
        out = value;
    }
    return code;
}

uint32_t PropUtilBase::readEnabled(EnumProperty::Property property, bool& out) const {
    // Turns the RdfException into its code so callers get the same 0-or-code result as the other
    // getters.
    try {
        getPropertyEnabled(property, out);
    } catch (const RdfException& e) {
        return e.getErrorCode();
    }
    return 0;
}
