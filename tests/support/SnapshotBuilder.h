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

private:
    boost::shared_ptr<Properties> mProperties;
};
