// SPDX-License-Identifier: Apache-2.0
#include "EnumPropertyValueType.h"

#include "EnumNameLookup.h"

// Rows keep the enum's order, so xs_unsignedInt is row 4 and Unknown is row 5; the 6 matches the
// header.
const std::string gEnumPropertyValueTypeStrings[6] = {"xs_bool",   "xs_double",      "xs_int",
                                                      "xs_string", "xs_unsignedInt", "Unknown"};

namespace EnumPropertyValueType {
const std::string& getEnumPropertyValueTypeString(PropertyValueType value) {
    return gEnumPropertyValueTypeStrings[value];
}

// "XS_INT" gives xs_int (2). "xs:int" matches no row and gives Unknown.
PropertyValueType getEnumPropertyValueTypeFromString(const std::string& name) {
    return static_cast<PropertyValueType>(findEnumNameRow(gEnumPropertyValueTypeStrings, 6, name));
}
} // namespace EnumPropertyValueType
