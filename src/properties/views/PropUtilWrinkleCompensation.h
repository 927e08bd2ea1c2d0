// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Wrinkle compensation of the print head.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilWrinkleCompensation : public PropUtilBase {
public:
    explicit PropUtilWrinkleCompensation(boost::shared_ptr<Properties> properties);
    ~PropUtilWrinkleCompensation() override;

    uint32_t getAverageLineBurn(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getEnabled(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getLevel(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLeftOffset(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getAverageLineBurnPixelCount(unsigned int& out,
                                          std::string* deviceCode = nullptr) const;
};
