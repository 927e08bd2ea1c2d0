// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Fixed facts of the printer model.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilHidden : public PropUtilBase {
public:
    // Explicit, so a shared_ptr of Properties never converts implicitly into this view.
    explicit PropUtilHidden(boost::shared_ptr<Properties> properties);
    ~PropUtilHidden() override;

    // Every getter here takes deviceCode as an optional pointer that defaults to null; callers
    // that pass none get only the return code.
    uint32_t getPrinterModel(std::string& out, std::string* deviceCode = nullptr) const;
    uint32_t getThermalHistoryVersion(unsigned int& out, std::string* deviceCode = nullptr) const;
    // The bool getters are backed by readFlag in the implementation, and the others by read.
    uint32_t getPanelTOFSupport(bool& out, std::string* deviceCode = nullptr) const;
    // Reads the ThermalHistorySupport property, not one named after heat history.
    uint32_t getHeatHistoryEnabled(bool& out, std::string* deviceCode = nullptr) const;
    // Returns the Standard print line width only.
    uint32_t getPrintLineWidth(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getPrintLineRightOverhang(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLuminLevelRed(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLuminLevelGreen(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLuminLevelBlue(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getTopOfPageMargin(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getResolutionY(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getResolutionX(unsigned int& out, std::string* deviceCode = nullptr) const;
    // Leaves out without a preset, unlike getLaminatorDevice, so check the return code before
    // using the value.
    uint32_t getPrinterTechnology(EnumPropertyValue::PropertyValue& out,
                                  std::string* deviceCode = nullptr) const;
    uint32_t getOverlayHeatValue(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLinearizationTableSupport(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getKOverFPanelPreHeatOff(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getHeatsealHeatValue(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getEraseHeatValue(unsigned int& out, std::string* deviceCode = nullptr) const;
    // Presets the output to EnumPropertyValue::Unknown, so a model without the property reads
    // as Unknown together with the error code.
    uint32_t getLaminatorDevice(EnumPropertyValue::PropertyValue& out,
                                std::string* deviceCode = nullptr) const;
};
