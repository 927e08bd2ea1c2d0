// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Ribbon grades and types, and retransfer film types.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumRibbonGrade {
enum RibbonGrade { Tambrel, Corvanel, Unknown };

const std::string& getEnumRibbonGradeString(RibbonGrade value);
RibbonGrade getEnumRibbonGradeFromString(const std::string& name);
} // namespace EnumRibbonGrade

extern const std::string gEnumRibbonGradeStrings[3];

namespace EnumRibbonType {
enum RibbonType {
    None,
    KStandard,
    KPremium,
    MonoColor,
    Metalic,
    KO,
    YMCKK,
    YMCKO,
    YMCKOK,
    BO,
    YMC,
    YMCKH,
    YMCBO,
    YMCKO_Half,
    YMCI,
    YMCKI,
    YMCKIKI,
    unused,
    YMCK,
    YMCFKO,
    YMCFKOK,
    YMCFK,
    YMCFKK,
    YMCK_Half,
    unused1,
    unused2,
    unused3,
    YMCKOK_Half,
    YMCKOKO_Half,
    Unknown
};

const std::string& getEnumRibbonTypeString(RibbonType value);
RibbonType getEnumRibbonTypeFromString(const std::string& name);
} // namespace EnumRibbonType

extern const std::string gEnumRibbonTypeStrings[30];

namespace EnumTransferFilmType {
enum TransferFilmType { None, Clear, Holographic, HighDurableClear, Unknown };

const std::string& getEnumTransferFilmTypeString(TransferFilmType value);
TransferFilmType getEnumTransferFilmTypeFromString(const std::string& name);
} // namespace EnumTransferFilmType

extern const std::string gEnumTransferFilmTypeStrings[5];
