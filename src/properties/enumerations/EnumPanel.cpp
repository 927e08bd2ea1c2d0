// SPDX-License-Identifier: Apache-2.0
#include "EnumPanel.h"

#include "EnumNameLookup.h"

// "None" (row 7) and "Unknown" (row 8) are separate values. Only "Unknown" comes back for an
// unmatched name, so "none" returns None, not Unknown.
const std::string gEnumPanelColorStrings[9] = {
    "Cyan", "Magenta", "Yellow", "Black", "Color", "Fluorescent", "Inhibit", "None", "Unknown"};

namespace EnumPanelColor {
const std::string& getEnumPanelColorString(PanelColor value) {
    return gEnumPanelColorStrings[value];
}

PanelColor getEnumPanelColorFromString(const std::string& name) {
    return static_cast<PanelColor>(findEnumNameRow(gEnumPanelColorStrings, 9, name));
}
} // namespace EnumPanelColor

// Rows follow the PanelComposition enum. "Inhibit" is row 4 here but row 6 in the colour table, so
// the same name has a different number in each vocabulary.
const std::string gEnumPanelCompositionStrings[8] = {
    "Resin", "DyeSub", "HeatSeal", "Overlay", "Inhibit", "ReWritable", "ResinScramble", "Unknown"};

namespace EnumPanelComposition {
const std::string& getEnumPanelCompositionString(PanelComposition value) {
    return gEnumPanelCompositionStrings[value];
}

PanelComposition getEnumPanelCompositionFromString(const std::string& name) {
    return static_cast<PanelComposition>(findEnumNameRow(gEnumPanelCompositionStrings, 8, name));
}
} // namespace EnumPanelComposition

const std::string gEnumPanelOptionStrings[3] = {"Split", "Half", "Unknown"};

namespace EnumPanelOption {
const std::string& getEnumPanelOptionString(PanelOption value) {
    return gEnumPanelOptionStrings[value];
}

PanelOption getEnumPanelOptionFromString(const std::string& name) {
    // With three rows, only rows 0 and 1 are compared: "half" gives Half, and any other name gives
    // Unknown.
    return static_cast<PanelOption>(findEnumNameRow(gEnumPanelOptionStrings, 3, name));
}
} // namespace EnumPanelOption
