// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "EnumRibbon.h"
#include "PropUtilBase.h"

// Job options of the printer: sides, ribbon handling, encryption.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilDeviceOptions : public PropUtilBase {
public:
    explicit PropUtilDeviceOptions(boost::shared_ptr<Properties> properties);
    ~PropUtilDeviceOptions() override;

    uint32_t getResinScrambleRequested(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getJobDataEncrypt(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getPrintmode(EnumPropertyValue::PropertyValue& out,
                          std::string* deviceCode = nullptr) const;
    uint32_t getWriteOnly(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getDisablePrinting(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getInvertFPanel(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getDualPass(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getPrintBackSideOnly(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getPrintBackOnFront(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getSplitRibbon(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getPrintBothSides(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getTransferFilmType(EnumTransferFilmType::TransferFilmType& out,
                                 std::string* deviceCode = nullptr) const;
    uint32_t getRibbonType(EnumRibbonType::RibbonType& out,
                           std::string* deviceCode = nullptr) const;
    // ExclusionAreaBack when `back`, else ExclusionAreaFront.
    uint32_t getExclusionArea(EnumPropertyValue::PropertyValue& out, std::string* deviceCode,
                              bool back) const;
    // YMCunderKBack when `back`, else YMCunderKFront.
    uint32_t getYMCunderK(bool& out, std::string* deviceCode, bool back) const;
    // The enabled flag of ResinScramble, not its value; no device code is read.
    uint32_t getResinScrambleEnabled(bool& out, std::string* unused = nullptr) const;
};
