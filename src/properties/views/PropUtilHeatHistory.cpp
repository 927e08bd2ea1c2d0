// SPDX-License-Identifier: Apache-2.0
#include "PropUtilHeatHistory.h"

#include "NumberText.h"

namespace {

EnumCategory::Category categoryOf(PropUtilHeatHistory::HeatHistoryType type) {
    // Fast and Best pick their own categories; Standard, and any other value, fall back to
    // HeatHistoryStandard.
    switch (type) {
    case PropUtilHeatHistory::Fast:
        return EnumCategory::HeatHistoryFast;
    case PropUtilHeatHistory::Best:
        return EnumCategory::HeatHistoryBest;
    default:
        return EnumCategory::HeatHistoryStandard;
    }
}

} // namespace

PropUtilHeatHistory::PropUtilHeatHistory(boost::shared_ptr<Properties> properties,
                                         HeatHistoryType type)
    : PropUtilBase(categoryOf(type), properties) {}

PropUtilHeatHistory::~PropUtilHeatHistory() = default;

uint32_t PropUtilHeatHistory::getBaseEnergy(int& out, std::string* deviceCode) const {
    // Every scalar getter here is a plain int read; with `deviceCode` given, `out` may already be
    // written when the device-code read fails.
    return read(EnumProperty::ThermalHistoryBaseEnergy, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getResinMultiplier(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryResinMultiplier, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getInitValueResin(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryInitValueResin, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getInitValueDyesub(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryInitValueDyesub, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getErrorMultiplier(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryErrorMultiplier, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyOffset(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyOffset, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyMultiplier(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyMultiplier, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow7(int& out, std::string* deviceCode) const {
    // The seven energy flows are separate int properties, numbered 1 to 7.
    return read(EnumProperty::ThermalHistoryEnergyFlow7, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow6(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow6, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow5(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow5, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow4(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow4, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow3(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow3, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow2(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow2, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getEnergyFlow1(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryEnergyFlow1, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompSpeedResin(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompSpeedResin, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompSpeedDyesub(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompSpeedDyesub, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompOffsetR(int& out, std::string* deviceCode) const {
    // The R compensation values are read from the properties with the shortened names CompDenR and
    // CompNumR.
    return read(EnumProperty::ThermalHistoryCompOffsetR, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompDenominatorR(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompDenR, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompNumeratorR(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompNumR, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompOffset(int& out, std::string* deviceCode) const {
    // The compensation values without R use the properties with the shortened names CompDen and
    // CompNum.
    return read(EnumProperty::ThermalHistoryCompOffset, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompDenominator(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompDen, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCompNumerator(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryCompNum, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getBulkDivider(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryBulkDivider, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getBufferPad(int& out, std::string* deviceCode) const {
    return read(EnumProperty::ThermalHistoryBufferPad, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getNeighborHistory(std::vector<int>& out,
                                                 std::string* deviceCode) const {
    // Neighbour history is a list stored as text and parsed into ints.
    return readNumberList(EnumProperty::ThermalHistoryNeighborHistory, out, deviceCode);
}

uint32_t PropUtilHeatHistory::getCellColumnHistory(std::vector<int>& out,
                                                   std::string* deviceCode) const {
    // Parsed the same way as the neighbour history.
    return readNumberList(EnumProperty::ThermalHistoryCellColumnHistory, out, deviceCode);
}

uint32_t PropUtilHeatHistory::readNumberList(EnumProperty::Property property, std::vector<int>& out,
                                             std::string* deviceCode) const {
    std::string text;
    // Reads the raw text first; a missing or non-text property returns its code and leaves `out`
    // untouched.
    uint32_t code = read(property, text, deviceCode);
    if (code == 0) {
        // Parses only after a full success, so a failed read never clears the caller's list.
        getInt32VectorFromString(out, text);
    }
    return code;
}

void PropUtilHeatHistory::getInt32VectorFromString(std::vector<int>& out, const std::string& text) {
    // Clears first, so empty text, or text without digits, gives an empty list.
    out.clear();
    const char* p = text.c_str();
    const char* const end = p + text.size();
    while (p < end) {
        // Any character that is not an ASCII digit acts as a separator and is skipped; for example
        // "10, 20;30" yields 10, 20, 30.
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        // Starts each number at a digit; the loop moves on only through the end position that
        // parseInt32 writes back into `p`.
        out.push_back(parseInt32(p, &p));
    }
}
