// SPDX-License-Identifier: Apache-2.0
#include "EnumRibbon.h"

#include "EnumNameLookup.h"

// Three rows: two grades, then the catch-all "Unknown" at row 2.
const std::string gEnumRibbonGradeStrings[3] = {"Tambrel", "Corvanel", "Unknown"};

namespace EnumRibbonGrade {
const std::string& getEnumRibbonGradeString(RibbonGrade value) {
    return gEnumRibbonGradeStrings[value];
}

RibbonGrade getEnumRibbonGradeFromString(const std::string& name) {
    return static_cast<RibbonGrade>(findEnumNameRow(gEnumRibbonGradeStrings, 3, name));
}
} // namespace EnumRibbonGrade

// The rows "unused" (17) and "unused1" to "unused3" (24 to 26) hold the places of their
// enumerators, so "YMCK" stays row 18 and "YMCKOK_Half" stays row 27. Removing one of them would
// renumber every later ribbon type.
const std::string gEnumRibbonTypeStrings[30] = {
    "None",    "KStandard",  "KPremium", "MonoColor",   "Metalic",      "KO",
    "YMCKK",   "YMCKO",      "YMCKOK",   "BO",          "YMC",          "YMCKH",
    "YMCBO",   "YMCKO_Half", "YMCI",     "YMCKI",       "YMCKIKI",      "unused",
    "YMCK",    "YMCFKO",     "YMCFKOK",  "YMCFK",       "YMCFKK",       "YMCK_Half",
    "unused1", "unused2",    "unused3",  "YMCKOK_Half", "YMCKOKO_Half", "Unknown"};

namespace EnumRibbonType {
const std::string& getEnumRibbonTypeString(RibbonType value) {
    return gEnumRibbonTypeStrings[value];
}

// A placeholder name is matched like any other, so "UNUSED2" gives unused2 (25), and "ymck_half"
// gives YMCK_Half (23).
RibbonType getEnumRibbonTypeFromString(const std::string& name) {
    return static_cast<RibbonType>(findEnumNameRow(gEnumRibbonTypeStrings, 30, name));
}
} // namespace EnumRibbonType

const std::string gEnumTransferFilmTypeStrings[5] = {"None", "Clear", "Holographic",
                                                     "HighDurableClear", "Unknown"};

namespace EnumTransferFilmType {
const std::string& getEnumTransferFilmTypeString(TransferFilmType value) {
    return gEnumTransferFilmTypeStrings[value];
}

TransferFilmType getEnumTransferFilmTypeFromString(const std::string& name) {
    // Five rows with Unknown at row 4; "holographic" gives Holographic (2).
    return static_cast<TransferFilmType>(findEnumNameRow(gEnumTransferFilmTypeStrings, 5, name));
}
} // namespace EnumTransferFilmType
