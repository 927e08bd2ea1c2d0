// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "SnapshotBuilder.h"

// The parameters of one heat-history category, as a test sets them up.
struct HeatHistoryParameters {
    int baseEnergy;
    int bufferPad;
    int flow[7];
    int bulkDivider;
    int energyMultiplier;
    int energyOffset;
    int resinMultiplier;
    int errorMultiplier;
    int compNum, compDen, compOffset;
    int compNumR, compDenR, compOffsetR;
    int compSpeedDyesub, compSpeedResin;
    int initValueDyesub, initValueResin;
    std::vector<int> cellHistory;     // 32 entries
    std::vector<int> neighborHistory; // 16 entries

    // The values of the standard category of the shipped direct-to-card model.
    static HeatHistoryParameters sample();
};

// Files every parameter under `category`, except `skip` (EnumProperty::Unknown skips nothing).
void addHeatHistoryParameters(SnapshotBuilder& builder, EnumCategory::Category category,
                              const HeatHistoryParameters& parameters,
                              EnumProperty::Property skip = EnumProperty::Unknown);

// Files the wrinkle-compensation parameters (and its switch), except `skip`.
void addWrinkleCompensationParameters(SnapshotBuilder& builder, bool enabled, bool averageLineBurn,
                                      unsigned pixelCount, unsigned leftOffset, unsigned level,
                                      EnumProperty::Property skip = EnumProperty::Unknown);

// "a, b, c" as the model document writes number lists.
std::string numberListText(const std::vector<int>& values);
