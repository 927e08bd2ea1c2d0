// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "PropUtilBase.h"

// Thermal-history compensation parameters of one print speed.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilHeatHistory : public PropUtilBase {
public:
    // Which speed's parameters the view reads; any other value reads Standard.
    enum HeatHistoryType : int { Standard = 0, Best = 1, Fast = 2 };

    PropUtilHeatHistory(boost::shared_ptr<Properties> properties, HeatHistoryType type);
    ~PropUtilHeatHistory() override;

    uint32_t getBaseEnergy(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getResinMultiplier(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getInitValueResin(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getInitValueDyesub(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getErrorMultiplier(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyOffset(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyMultiplier(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow7(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow6(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow5(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow4(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow3(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow2(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnergyFlow1(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompSpeedResin(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompSpeedDyesub(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompOffsetR(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompDenominatorR(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompNumeratorR(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompOffset(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompDenominator(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCompNumerator(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getBulkDivider(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getBufferPad(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getNeighborHistory(std::vector<int>& out, std::string* deviceCode = nullptr) const;
    uint32_t getCellColumnHistory(std::vector<int>& out, std::string* deviceCode = nullptr) const;

    // Every maximal run of the digits 0-9 gives one element, in order; everything else (signs
    // included) separates. A run beyond the int32 range gives 2147483647. `out` is cleared first.
    static void getInt32VectorFromString(std::vector<int>& out, const std::string& text);

private:
    uint32_t readNumberList(EnumProperty::Property property, std::vector<int>& out,
                            std::string* deviceCode) const;
};
