// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/any.hpp>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "EnumPropertyValueType.h"

// One property of the printer model or the job: where it is filed, its typed value, its device
// code and two flags. A plain value type.
class Prop {
public:
    Prop(EnumCategory::Category category, EnumProperty::Property property);

    EnumCategory::Category getCategoryEnum() const { return mCategory; }
    EnumProperty::Property getPropertyEnum() const { return mProperty; }

    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isPageProperty() const { return mPageProperty; }
    void setPageProperty(bool pageProperty) { mPageProperty = pageProperty; }

    // The type of the held value; Unknown when empty.
    EnumPropertyValueType::PropertyValueType getValueType() const;

    // Each replaces the value together with its type.
    void setValue(const bool& value);
    void setValue(const double& value);
    void setValue(const int& value);
    void setValue(const unsigned int& value);
    void setValue(const std::string& value);
    // Keeps a string literal from turning into a bool.
    void setValue(const char* value);

    // Each writes the output only when the held value has exactly that type, else throws
    // RdfException(ERROR_PROP_TYPE_CAST).
    void getValue(bool& out) const;
    void getValue(double& out) const;
    void getValue(int& out) const;
    void getValue(unsigned int& out) const;
    void getValue(std::string& out) const;

    // Parses `text` as `type`, or as the type held now when `type` is null. Never fails: text
    // that is no number gives 0, and any word but "true" gives false.
    void setValue(const std::string& text, const EnumPropertyValueType::PropertyValueType* type);

    // The value as text; an empty value throws RdfException(ERROR_PROP_TYPE_CAST).
    std::string getValue() const;

    void setDeviceCode(const std::string& deviceCode);
    // Throws RdfException(ERROR_PROP_TYPE_CAST) when no device code was ever set.
    void getDeviceCode(std::string& out) const;

private:
    EnumCategory::Category mCategory;
    EnumProperty::Property mProperty;
    boost::any mValue;
    boost::any mDeviceCode;
    bool mEnabled;
    bool mPageProperty;
};
