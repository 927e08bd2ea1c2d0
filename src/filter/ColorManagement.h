// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "ColorTransform.h"

// The colour-matching settings of the job from the settings table.
ColorSettings readColorSettings();

// Sets up the job's colour matching as the settings ask for it. With matching on, the black
// threshold and then the white level settings are matched too, before they reach the core.
ColorTransform initColorCorrection();

// Matches the WhiteLevel_R, _G, _B settings when all three are set: each keeps the smaller of
// its value and the matched value. Nothing without matching.
void setWhiteLevel(const ColorTransform& color);
// The same for the BlackThreshold settings, keeping the larger value.
void setBlackThreshold(const ColorTransform& color);
