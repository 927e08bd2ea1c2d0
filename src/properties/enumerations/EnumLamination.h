// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Laminates and laminators.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumLaminateType {
enum LaminateType {
    None,
    ClearFilm,
    RegisteredFilm,
    Veltrax_06,
    Veltrax_10,
    VeltraxAltPatch,
    HolographicFilm,
    ClearFull,
    ClearFullUV,
    HoloZephelFull,
    HoloCustomFull,
    ClearHalf,
    ClearHalfUV,
    HoloCustomHalf,
    ClearIC,
    ClearICUV,
    HoloCustomIC,
    Unknown
};

const std::string& getEnumLaminateTypeString(LaminateType value);
LaminateType getEnumLaminateTypeFromString(const std::string& name);
} // namespace EnumLaminateType

extern const std::string gEnumLaminateTypeStrings[18];

namespace EnumLaminatorMode {
enum LaminatorMode { Lam1, Lam2, FirstAvailable, None };

const std::string& getEnumLaminatorModeString(LaminatorMode value);
LaminatorMode getEnumLaminatorModeFromString(const std::string& name);
} // namespace EnumLaminatorMode

extern const std::string gEnumLaminatorModeStrings[4];

namespace EnumLaminatorNumber {
enum LaminatorNumber { Top, Bottom, Unknown };
} // namespace EnumLaminatorNumber

extern const std::string gEnumLaminatorNumberStrings[3];
