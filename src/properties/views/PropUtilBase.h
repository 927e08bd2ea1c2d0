// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "EnumPropertyValue.h"
#include "Properties.h"
#include "RdfException.h"

// Typed reads of one category of a property snapshot. The virtual reads throw RdfException
// (ERROR_PROP_NOT_FOUND, ERROR_PROP_TYPE_CAST); the named getters of the derived views return
// 0 or that exception's code instead. A view keeps its snapshot alive.
class PropUtilBase {
public:
    PropUtilBase(EnumCategory::Category category, boost::shared_ptr<Properties> properties);
    virtual ~PropUtilBase();

    // Each writes the value when the property holds exactly the output's type, then, when
    // `deviceCode` is not null, the device code (which throws when the property has none).
    // A symbolic value is read from text; an unlisted word gives EnumPropertyValue::Unknown.
    virtual void getProperty(EnumProperty::Property property, EnumPropertyValue::PropertyValue& out,
                             std::string* deviceCode) const;
    virtual void getProperty(EnumProperty::Property property, bool& out,
                             std::string* deviceCode) const;
    virtual void getProperty(EnumProperty::Property property, double& out,
                             std::string* deviceCode) const;
    virtual void getProperty(EnumProperty::Property property, int& out,
                             std::string* deviceCode) const;
    virtual void getProperty(EnumProperty::Property property, std::string& out,
                             std::string* deviceCode) const;
    virtual void getProperty(EnumProperty::Property property, unsigned int& out,
                             std::string* deviceCode) const;
    // The enabled flag of the property.
    virtual void getPropertyEnabled(EnumProperty::Property property, bool& out) const;

    EnumCategory::Category getCategory() const { return mCategory; }
    boost::shared_ptr<Properties> getPropertiesPointer() const { return mProperties; }

protected:
    // The getters' reads: 0, or the code of the RdfException the read raised.

    // Passes the output to the read, so a failing device code comes after the value was written.
    template <typename T>
    uint32_t read(EnumProperty::Property property, T& out, std::string* deviceCode) const {
        try {
            getProperty(property, out, deviceCode);
        } catch (const RdfException& e) {
            return e.getErrorCode();
        }
        return 0;
    }

    // Writes the output only when value and device code were both read.
    uint32_t readFlag(EnumProperty::Property property, bool& out, std::string* deviceCode) const;

    uint32_t readEnabled(EnumProperty::Property property, bool& out) const;

    // Reads the value as text and converts it with `lookup`. An absent property gives
    // ERROR_PROP_NOT_FOUND's code at once; the device code is read after the output was written.
    template <typename E>
    uint32_t readTextAs(EnumProperty::Property property, E& out, std::string* deviceCode,
                        E (*lookup)(const std::string&)) const {
        if (!mProperties->propertyExists(mCategory, property)) {
            return ERROR_PROP_NOT_FOUND.code;
        }
        try {
            Prop prop = mProperties->getProperty(mCategory, property);
            std::string text;
            prop.getValue(text);
            out = lookup(text);
            readDeviceCode(prop, deviceCode);
        } catch (const RdfException& e) {
            return e.getErrorCode();
        }
        return 0;
    }

private:
    // The property of this view's category; throws ERROR_PROP_NOT_FOUND naming it.
    Prop requireProperty(EnumProperty::Property property) const;
    static void readDeviceCode(const Prop& prop, std::string* deviceCode);
    template <typename T>
    void readExactly(EnumProperty::Property property, T& out, std::string* deviceCode) const;

    EnumCategory::Category mCategory;
    boost::shared_ptr<Properties> mProperties;
};
