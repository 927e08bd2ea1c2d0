// SPDX-License-Identifier: Apache-2.0
#include "Prop.h"

#include "CompareNoCase.h"
#include "NumberText.h"
#include "RdfException.h"

namespace {

// Copies the held value into `out` when it has exactly the type T; no conversions.
template <typename T> void readExactly(const boost::any& holder, T& out) {
    // any_cast on a pointer gives null rather than throwing when the type differs or the holder is
    // empty, so a held int cannot be read as unsigned int.
    const T* held = boost::any_cast<T>(&holder);
    if (!held) {
        throw RdfException(ERROR_PROP_TYPE_CAST);
    }
    out = *held;
}

} // namespace

Prop::Prop(EnumCategory::Category category, EnumProperty::Property property)
    : mCategory(category), mProperty(property), mEnabled(true), mPageProperty(false) {}

// The checks are exact type matches; an empty any reports typeid(void), which matches none of them
// and falls through to Unknown.
EnumPropertyValueType::PropertyValueType Prop::getValueType() const {
    const std::type_info& type = mValue.type();
    if (type == typeid(int)) {
        return EnumPropertyValueType::xs_int;
    }
    if (type == typeid(unsigned int)) {
        return EnumPropertyValueType::xs_unsignedInt;
    }
    if (type == typeid(bool)) {
        return EnumPropertyValueType::xs_bool;
    }
    if (type == typeid(double)) {
        return EnumPropertyValueType::xs_double;
    }
    if (type == typeid(std::string)) {
        return EnumPropertyValueType::xs_string;
    }
    return EnumPropertyValueType::Unknown;
}

void Prop::setValue(const bool& value) {
    mValue = value;
}
void Prop::setValue(const double& value) {
    mValue = value;
}
void Prop::setValue(const int& value) {
    mValue = value;
}
void Prop::setValue(const unsigned int& value) {
    mValue = value;
}
void Prop::setValue(const std::string& value) {
    mValue = value;
}
// Null stores an empty string, so the held type is still std::string.
void Prop::setValue(const char* value) {
    mValue = std::string(value ? value : "");
}

void Prop::getValue(bool& out) const {
    readExactly(mValue, out);
}
void Prop::getValue(double& out) const {
    readExactly(mValue, out);
}
void Prop::getValue(int& out) const {
    readExactly(mValue, out);
}
void Prop::getValue(unsigned int& out) const {
    readExactly(mValue, out);
}
void Prop::getValue(std::string& out) const {
    readExactly(mValue, out);
}

// With a null `type` and an empty value, getValueType gives Unknown and the default case stores
// the text as a string. For xs_int, "abc" has no digits and gives 0. For xs_bool, "TRUE" gives
// true, but " true" gives false because the lengths differ.
void Prop::setValue(const std::string& text, const EnumPropertyValueType::PropertyValueType* type) {
    switch (type ? *type : getValueType()) {
    case EnumPropertyValueType::xs_double:
        mValue = parseDouble(text.c_str());
        break;
    case EnumPropertyValueType::xs_int:
        // The parsed int32_t is stored as int so that getValueType reports xs_int afterwards.
        mValue = int(parseInt32(text.c_str()));
        break;
    case EnumPropertyValueType::xs_unsignedInt:
        mValue = static_cast<unsigned int>(parseUInt32(text.c_str()));
        break;
    case EnumPropertyValueType::xs_bool:
        mValue = compareNoCase(text, "true");
        break;
    case EnumPropertyValueType::xs_string:
    default:
        mValue = text;
        break;
    }
}

// Each case casts to exactly the type getValueType found, so these any_casts cannot throw; the
// default covers both string and empty, and an empty value throws inside readExactly.
std::string Prop::getValue() const {
    switch (getValueType()) {
    case EnumPropertyValueType::xs_double:
        return formatDouble(boost::any_cast<double>(mValue));
    case EnumPropertyValueType::xs_int:
        return std::to_string(boost::any_cast<int>(mValue));
    case EnumPropertyValueType::xs_unsignedInt:
        return std::to_string(boost::any_cast<unsigned int>(mValue));
    case EnumPropertyValueType::xs_bool:
        return boost::any_cast<bool>(mValue) ? "true" : "false";
    default: {
        std::string text;
        readExactly(mValue, text);
        return text;
    }
    }
}

void Prop::setDeviceCode(const std::string& deviceCode) {
    mDeviceCode = deviceCode;
}

// The device code is held in an any so that a code never set (empty holder) differs from an empty
// string; only the former throws.
void Prop::getDeviceCode(std::string& out) const {
    readExactly(mDeviceCode, out);
}
