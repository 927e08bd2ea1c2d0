// SPDX-License-Identifier: Apache-2.0
#include "HeatHistoryParameters.h"

#include <utility>

// Every field is set here, so a test that files the result leaves no parameter at a default. The
// list sizes fit how the reference model indexes them: 32 cell entries for q & 31, and 16
// neighbour entries for r & 7 and 8 + (r & 7).
HeatHistoryParameters HeatHistoryParameters::sample() {
    HeatHistoryParameters p;
    p.baseEnergy = 180;
    p.bufferPad = 4;
    // Copied in order, so flow[0] is filed as ThermalHistoryEnergyFlow1 and flow[6] as
    // ThermalHistoryEnergyFlow7.
    const int flows[7] = {1200, 900, 600, 400, 300, 200, 100};
    for (int i = 0; i < 7; ++i) {
        p.flow[i] = flows[i];
    }
    p.bulkDivider = 40;
    p.energyMultiplier = 64;
    p.energyOffset = 0;
    p.resinMultiplier = 48;
    p.errorMultiplier = 192;
    p.compNum = 64;
    p.compDen = 1;
    p.compOffset = 0;
    p.compNumR = 48;
    p.compDenR = 1;
    p.compOffsetR = 0;
    p.compSpeedDyesub = 1024;
    p.compSpeedResin = 512;
    p.initValueDyesub = 2000;
    p.initValueResin = 1500;
    // The first eight entries serve a resin cell that is off; the last eight are subtracted when
    // it is on, as calcResinLevel reads them.
    p.neighborHistory = {0, 6, 10, 14, 4, 8, 12, 18, 0, 3, 5, 7, 2, 4, 6, 9};
    p.cellHistory = {0, 40, 60, 70, 20, 55, 72, 80, 10, 48, 66, 76, 30, 60, 78, 86,
                     5, 44, 63, 73, 25, 58, 75, 83, 15, 52, 70, 79, 35, 64, 81, 90};
    return p;
}

// Example: {1200, 900, 600} gives "1200, 900, 600". A single value gives its digits alone, and an
// empty vector gives an empty string.
std::string numberListText(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The separator goes before every value but the first, so the text has no trailing comma.
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return text;
}

void addHeatHistoryParameters(SnapshotBuilder& builder, EnumCategory::Category category,
                              const HeatHistoryParameters& p, EnumProperty::Property skip) {
    using namespace EnumProperty;
    // The table pairs each numeric property with its field, so one loop can file them all and
    // check `skip` once.
    const std::pair<Property, int> numbers[] = {
        {ThermalHistoryBaseEnergy, p.baseEnergy},
        {ThermalHistoryBufferPad, p.bufferPad},
        {ThermalHistoryEnergyFlow1, p.flow[0]},
        {ThermalHistoryEnergyFlow2, p.flow[1]},
        {ThermalHistoryEnergyFlow3, p.flow[2]},
        {ThermalHistoryEnergyFlow4, p.flow[3]},
        {ThermalHistoryEnergyFlow5, p.flow[4]},
        {ThermalHistoryEnergyFlow6, p.flow[5]},
        {ThermalHistoryEnergyFlow7, p.flow[6]},
        {ThermalHistoryBulkDivider, p.bulkDivider},
        {ThermalHistoryEnergyMultiplier, p.energyMultiplier},
        {ThermalHistoryEnergyOffset, p.energyOffset},
        {ThermalHistoryResinMultiplier, p.resinMultiplier},
        {ThermalHistoryErrorMultiplier, p.errorMultiplier},
        {ThermalHistoryCompNum, p.compNum},
        {ThermalHistoryCompDen, p.compDen},
        {ThermalHistoryCompOffset, p.compOffset},
        {ThermalHistoryCompNumR, p.compNumR},
        {ThermalHistoryCompDenR, p.compDenR},
        {ThermalHistoryCompOffsetR, p.compOffsetR},
        {ThermalHistoryCompSpeedDyesub, p.compSpeedDyesub},
        {ThermalHistoryCompSpeedResin, p.compSpeedResin},
        {ThermalHistoryInitValueDyesub, p.initValueDyesub},
        {ThermalHistoryInitValueResin, p.initValueResin},
    };
    for (const auto& entry : numbers) {
        // A `skip` equal to none of the listed properties leaves every number filed.
        if (entry.first != skip) {
            builder.set(category, entry.first, entry.second);
        }
    }
    // The two lists are filed as text and so stay outside the integer table. Each still honours
    // `skip`, so a test can leave out either one.
    if (skip != ThermalHistoryCellColumnHistory) {
        builder.set(category, ThermalHistoryCellColumnHistory, numberListText(p.cellHistory));
    }
    if (skip != ThermalHistoryNeighborHistory) {
        builder.set(category, ThermalHistoryNeighborHistory, numberListText(p.neighborHistory));
    }
}

// Each of the five values is filed under WrinkleCompensation unless it is `skip`. The bools and
// unsigneds go to the builder's matching set overloads.
void addWrinkleCompensationParameters(SnapshotBuilder& builder, bool enabled, bool averageLineBurn,
                                      unsigned pixelCount, unsigned leftOffset, unsigned level,
                                      EnumProperty::Property skip) {
    using namespace EnumProperty;
    const EnumCategory::Category category = EnumCategory::WrinkleCompensation;
    if (skip != WrinkleCompSupport) {
        builder.set(category, WrinkleCompSupport, enabled);
    }
    if (skip != WrinkleCompAverageLineBurn) {
        builder.set(category, WrinkleCompAverageLineBurn, averageLineBurn);
    }
    if (skip != WrinkleCompAverageLineBurnPixelCount) {
        builder.set(category, WrinkleCompAverageLineBurnPixelCount, pixelCount);
    }
    if (skip != WrinkleCompLeftOffset) {
        builder.set(category, WrinkleCompLeftOffset, leftOffset);
    }
    if (skip != WrinkleCompLevel) {
        builder.set(category, WrinkleCompLevel, level);
    }
}
