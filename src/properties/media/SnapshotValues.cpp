// SPDX-License-Identifier: Apache-2.0
#include "SnapshotValues.h"

#include "ErrorDefinition.h"
#include "RdfException.h"

namespace {

// Presence is checked first, so a missing property leaves `out` unchanged instead of failing. A
// present property of another value type still throws from getValue.
template <class T>
void readIfPresent(const Properties& snapshot, EnumCategory::Category category,
                   EnumProperty::Property property, T& out) {
    if (snapshot.propertyExists(category, property)) {
        snapshot.getProperty(category, property).getValue(out);
    }
}

} // namespace

void readSnapshotValue(const Properties& snapshot, EnumCategory::Category category,
                       EnumProperty::Property property, std::string& out) {
    readIfPresent(snapshot, category, property, out);
}

void readSnapshotValue(const Properties& snapshot, EnumCategory::Category category,
                       EnumProperty::Property property, unsigned int& out) {
    readIfPresent(snapshot, category, property, out);
}

// The reference points into the object the caller's pointer owns. It is valid only while that
// pointer, or another owner, keeps the object alive.
const Properties& snapshotOf(const boost::shared_ptr<Properties>& properties) {
    if (!properties) {
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    return *properties;
}
