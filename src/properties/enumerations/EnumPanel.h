// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Attributes of one ribbon panel.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumPanelColor {
enum PanelColor { Cyan, Magenta, Yellow, Black, Color, Fluorescent, Inhibit, None, Unknown };

const std::string& getEnumPanelColorString(PanelColor value);
PanelColor getEnumPanelColorFromString(const std::string& name);
} // namespace EnumPanelColor

extern const std::string gEnumPanelColorStrings[9];

namespace EnumPanelComposition {
enum PanelComposition {
    Resin,
    DyeSub,
    HeatSeal,
    Overlay,
    Inhibit,
    ReWritable,
    ResinScramble,
    Unknown
};

const std::string& getEnumPanelCompositionString(PanelComposition value);
PanelComposition getEnumPanelCompositionFromString(const std::string& name);
} // namespace EnumPanelComposition

extern const std::string gEnumPanelCompositionStrings[8];

namespace EnumPanelOption {
enum PanelOption { Split, Half, Unknown };

const std::string& getEnumPanelOptionString(PanelOption value);
PanelOption getEnumPanelOptionFromString(const std::string& name);
} // namespace EnumPanelOption

extern const std::string gEnumPanelOptionStrings[3];
