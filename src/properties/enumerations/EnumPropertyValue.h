// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Symbolic values that text properties hold.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumPropertyValue {
enum PropertyValue {
    BackSide,
    Best,
    BothSides,
    Center,
    CR79,
    CR80,
    Custom,
    DirectToCard,
    Even,
    False,
    Fast,
    FirstAvailable,
    FrontSide,
    Graphics,
    High,
    Hopper1,
    Hopper2,
    ISO,
    JIS,
    Solvane,
    None,
    Null,
    OppositeSide,
    Odd,
    OppositeSides,
    OverlayOnly,
    Photos,
    PrintAndOverlay,
    PrintOnly,
    Raw,
    ReverseImaging,
    RLE,
    Space,
    Standard,
    System,
    True,
    Zero,
    Unknown
};

const std::string& getEnumPropertyValueString(PropertyValue value);
PropertyValue getEnumPropertyValueFromString(const std::string& name);
} // namespace EnumPropertyValue

extern const std::string gEnumPropertyValueStrings[38];
