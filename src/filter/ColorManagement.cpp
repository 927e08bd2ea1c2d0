// SPDX-License-Identifier: Apache-2.0
#include "ColorManagement.h"

#include <string>

#include "PropertyTable.h"

namespace {

// An unset setting gives an empty text, which ColorTransform::create takes as no profile, and so
// as no matching.
std::string textOf(RIP_SETTING setting) {
    const char* value = getPropertyValueString(setting);
    return value != nullptr ? value : "";
}

using Match = LevelTriple (*)(const ColorTransform&, LevelTriple);

// If matching is off, or any one of the three is unset, all three settings stay as they are.
// Otherwise they are read as numbers, matched together as one colour, and written back as decimal
// text before the core reads them.
void matchLevelSettings(const ColorTransform& color, RIP_SETTING red, RIP_SETTING green,
                        RIP_SETTING blue, Match match) {
    if (!color.active() || getPropertyValueString(red) == nullptr ||
        getPropertyValueString(green) == nullptr || getPropertyValueString(blue) == nullptr) {
        return;
    }
    const LevelTriple matched = match(
        color, {getPropertyValueInt(red), getPropertyValueInt(green), getPropertyValueInt(blue)});
    setPropertyValue(red, std::to_string(matched.red).c_str());
    setPropertyValue(green, std::to_string(matched.green).c_str());
    setPropertyValue(blue, std::to_string(matched.blue).c_str());
}

} // namespace

ColorSettings readColorSettings() {
    ColorSettings settings;
    settings.systemMatching = comparePropertyValue(eColorMatching, "System");
    settings.sourceProfile = textOf(eSystemColorProfile);
    settings.printerProfile = textOf(eColorProfileFilename);
    // The intents are passed on unchecked here; create turns matching off for any intent outside 0
    // to 3.
    settings.sourceIntent = getPropertyValueInt(eColorProfileRGBIntent);
    settings.printerIntent = getPropertyValueInt(eColorProfileCLRIntent);
    return settings;
}

ColorTransform initColorCorrection() {
    ColorTransform color = ColorTransform::create(readColorSettings());
    // Without active matching, the level settings stay exactly as the table holds them.
    if (color.active()) {
        setBlackThreshold(color);
        setWhiteLevel(color);
    }
    return color;
}

void setWhiteLevel(const ColorTransform& color) {
    matchLevelSettings(color, eWhiteLevel_R, eWhiteLevel_G, eWhiteLevel_B, matchWhiteLevel);
}

void setBlackThreshold(const ColorTransform& color) {
    matchLevelSettings(color, eBlackThreshold_R, eBlackThreshold_G, eBlackThreshold_B,
                       matchBlackThreshold);
}
