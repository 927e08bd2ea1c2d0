// SPDX-License-Identifier: Apache-2.0
#include "EnumLamination.h"

#include "EnumNameLookup.h"

// Rows follow the LaminateType enum, so "None" is row 0 and "Unknown" is row 17; the 18 must match
// the header.
const std::string gEnumLaminateTypeStrings[18] = {
    "None",         "ClearFilm",       "RegisteredFilm",  "Veltrax_06",
    "Veltrax_10",   "VeltraxAltPatch", "HolographicFilm", "ClearFull",
    "ClearFullUV",  "HoloZephelFull",  "HoloCustomFull",  "ClearHalf",
    "ClearHalfUV",  "HoloCustomHalf",  "ClearIC",         "ClearICUV",
    "HoloCustomIC", "Unknown"};

namespace EnumLaminateType {
const std::string& getEnumLaminateTypeString(LaminateType value) {
    return gEnumLaminateTypeStrings[value];
}

LaminateType getEnumLaminateTypeFromString(const std::string& name) {
    return static_cast<LaminateType>(findEnumNameRow(gEnumLaminateTypeStrings, 18, name));
}
} // namespace EnumLaminateType

// This table has no "Unknown" row. Its last row, "None", is what the lookup below returns for an
// unmatched name, so such a name yields LaminatorMode None.
const std::string gEnumLaminatorModeStrings[4] = {"Lam1", "Lam2", "FirstAvailable", "None"};

namespace EnumLaminatorMode {
const std::string& getEnumLaminatorModeString(LaminatorMode value) {
    return gEnumLaminatorModeStrings[value];
}

LaminatorMode getEnumLaminatorModeFromString(const std::string& name) {
    return static_cast<LaminatorMode>(findEnumNameRow(gEnumLaminatorModeStrings, 4, name));
}
} // namespace EnumLaminatorMode

// Names only: nothing is defined here to look up a LaminatorNumber, and the last row is "Unknown".
const std::string gEnumLaminatorNumberStrings[3] = {"Top", "Bottom", "Unknown"};
