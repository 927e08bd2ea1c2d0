// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// The card flattener.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilFlattener : public PropUtilBase {
public:
    explicit PropUtilFlattener(boost::shared_ptr<Properties> properties);
    ~PropUtilFlattener() override;

    uint32_t getEnabled(bool& out, std::string* deviceCode = nullptr) const;
    uint32_t getDelay(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getTemperatureOffset(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getDwellTimeOffset(int& out, std::string* deviceCode = nullptr) const;
};
