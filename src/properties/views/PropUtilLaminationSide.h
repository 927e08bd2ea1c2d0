// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "EnumLamination.h"
#include "PropUtilBase.h"

// Settings of one laminator cartridge.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilLaminationSide : public PropUtilBase {
public:
    // Which laminator the view reads; any value but First reads the second.
    enum Cartridge : int { First = 0, Second = 1 };

    PropUtilLaminationSide(boost::shared_ptr<Properties> properties, Cartridge cartridge);
    ~PropUtilLaminationSide() override;

    uint32_t getLaminatorMode(EnumLaminatorMode::LaminatorMode& out,
                              std::string* deviceCode = nullptr) const;
    uint32_t getTemp(double& out, std::string* deviceCode = nullptr) const;
    uint32_t getPosition(int& out, std::string* deviceCode = nullptr) const;
};
