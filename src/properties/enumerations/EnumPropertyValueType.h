// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// The five value types of a property, named as in the printer-model schema.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumPropertyValueType {
enum PropertyValueType { xs_bool, xs_double, xs_int, xs_string, xs_unsignedInt, Unknown };

const std::string& getEnumPropertyValueTypeString(PropertyValueType value);
PropertyValueType getEnumPropertyValueTypeFromString(const std::string& name);
} // namespace EnumPropertyValueType

extern const std::string gEnumPropertyValueTypeStrings[6];
