// SPDX-License-Identifier: Apache-2.0
#include "Properties.h"

#include <stdexcept>

#include "RdfException.h"

namespace {
// The cursor before firstProp(): past any possible end.
const std::size_t kCursorUnset = static_cast<std::size_t>(-1);
} // namespace

// kCursorUnset is larger than any vector size, so isPropDone is already true before firstProp is
// called.
Properties::Properties() : mCursor(kCursorUnset) {}

Properties::~Properties() = default;

// Linear scan where the first match wins; setProperty replaces an existing pair rather than adding
// another, so each pair is stored at most once.
const Prop* Properties::findProperty(EnumCategory::Category category,
                                     EnumProperty::Property property) const {
    for (const Prop& prop : mProps) {
        if (prop.getCategoryEnum() == category && prop.getPropertyEnum() == property) {
            return &prop;
        }
    }
    return nullptr;
}

Prop Properties::getProperty(EnumCategory::Category category,
                             EnumProperty::Property property) const {
    const Prop* prop = findProperty(category, property);
    if (!prop) {
        throw RdfException(ERROR_PROP_NOT_FOUND, EnumProperty::getEnumPropertyString(property));
    }
    return *prop;
}

bool Properties::propertyExists(EnumCategory::Category category,
                                EnumProperty::Property property) const {
    return findProperty(category, property) != nullptr;
}

void Properties::setProperty(const Prop& prop) {
    const Prop* stored = findProperty(prop.getCategoryEnum(), prop.getPropertyEnum());
    if (stored) {
        // Subtracting data() turns the const pointer into an index, so the stored element is
        // replaced in place and keeps its position in the iteration order.
        mProps[static_cast<std::size_t>(stored - mProps.data())] = prop;
    } else {
        mProps.push_back(prop);
    }
}

void Properties::firstProp() {
    mCursor = 0;
}

bool Properties::isPropDone() const {
    return mCursor >= mProps.size();
}

Prop Properties::currentProp() const {
    if (isPropDone()) {
        throw std::out_of_range("no current property");
    }
    return mProps[mCursor];
}

// Advancing only while not done keeps an unset cursor unset; incrementing kCursorUnset would wrap
// it to 0 and restart the iteration.
void Properties::nextProp() {
    if (!isPropDone()) {
        ++mCursor;
    }
}
