#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "Prop.h"
#include "Properties.h"

// A property snapshot as the media readers receive it: Hidden/PrinterModel naming the model and
// the five MediaSupport entries holding the document text, filed as PropertiesSetup files them.
// Further properties are added with set(); an empty model or text leaves its entries out.
class MediaSnapshot {
public:
    MediaSnapshot(const std::string& model, const std::string& xml);

    template <typename T>
    MediaSnapshot& set(EnumCategory::Category category, EnumProperty::Property property,
                       const T& value) {
        Prop prop(category, property);
        prop.setValue(value);
        mProperties->setProperty(prop);
        return *this;
    }
    MediaSnapshot& set(EnumCategory::Category category, EnumProperty::Property property,
                       const char* value) {
        return set(category, property, std::string(value));
    }

    boost::shared_ptr<Properties> build() const { return mProperties; }
    operator boost::shared_ptr<Properties>() const { return mProperties; }

private:
    boost::shared_ptr<Properties> mProperties;
};
