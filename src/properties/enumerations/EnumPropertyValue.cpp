// SPDX-License-Identifier: Apache-2.0
#include "EnumPropertyValue.h"

#include "EnumNameLookup.h"

// Row i names enumerator i of PropertyValue, so the order is the enum's and not alphabetical:
// "OppositeSide" (22) sits before "Odd" (23) and "OppositeSides" (24). Putting a name in by
// alphabet would shift every later number and make the lookup return the wrong enumerator. The 38
// must match the header's extern and the lookup's row count.
const std::string gEnumPropertyValueStrings[38] = {"BackSide",
                                                   "Best",
                                                   "BothSides",
                                                   "Center",
                                                   "CR79",
                                                   "CR80",
                                                   "Custom",
                                                   "DirectToCard",
                                                   "Even",
                                                   "False",
                                                   "Fast",
                                                   "FirstAvailable",
                                                   "FrontSide",
                                                   "Graphics",
                                                   "High",
                                                   "Hopper1",
                                                   "Hopper2",
                                                   "ISO",
                                                   "JIS",
                                                   "Solvane",
                                                   "None",
                                                   "Null",
                                                   "OppositeSide",
                                                   "Odd",
                                                   "OppositeSides",
                                                   "OverlayOnly",
                                                   "Photos",
                                                   "PrintAndOverlay",
                                                   "PrintOnly",
                                                   "Raw",
                                                   "ReverseImaging",
                                                   "RLE",
                                                   "Space",
                                                   "Standard",
                                                   "System",
                                                   "True",
                                                   "Zero",
                                                   "Unknown"};

namespace EnumPropertyValue {
// The value must be an enumerator, 0 to 37; True is 35 and gives "True".
const std::string& getEnumPropertyValueString(PropertyValue value) {
    return gEnumPropertyValueStrings[value];
}

// Case is ignored, so "TRUE", "true" and "True" all give 35, True, and "null" gives 21, Null. A
// name outside the table, such as "Maybe", gives 37, Unknown. "unknown" gives the same result,
// although that row is never compared.
PropertyValue getEnumPropertyValueFromString(const std::string& name) {
    return static_cast<PropertyValue>(findEnumNameRow(gEnumPropertyValueStrings, 38, name));
}
} // namespace EnumPropertyValue
