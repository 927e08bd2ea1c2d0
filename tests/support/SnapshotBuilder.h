// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "Prop.h"
#include "Properties.h"

// Builds a property snapshot by hand, one property at a time.
class SnapshotBuilder {
public:
    SnapshotBuilder();
    // A snapshot as the media readers receive it: Hidden/PrinterModel naming the model and the
    // five MediaSupport entries holding the document text, filed as PropertiesSetup files them.
    // An empty model or text leaves its entries out.
    SnapshotBuilder(const std::string& model, const std::string& xml);

    template <typename T>
    SnapshotBuilder& set(EnumCategory::Category category, EnumProperty::Property property,
                         const T& value) {
        Prop prop(category, property);
        prop.setValue(value);
        mProperties->setProperty(prop);
        return *this;
    }
    // Symbolic values are held as text.
    SnapshotBuilder& set(EnumCategory::Category category, EnumProperty::Property property,
                         const char* value) {
        return set(category, property, std::string(value));
    }

    boost::shared_ptr<Properties> build() const { return mProperties; }
    operator boost::shared_ptr<Properties>() const { return mProperties; }

private:
    boost::shared_ptr<Properties> mProperties;
};
