// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Thresholds below which a colour counts as black.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilBlackThreshold : public PropUtilBase {
public:
    explicit PropUtilBlackThreshold(boost::shared_ptr<Properties> properties);
    ~PropUtilBlackThreshold() override;

    uint32_t getRedThreshold(unsigned int& out) const;
    uint32_t getBlueThreshold(unsigned int& out) const;
    uint32_t getGreenThreshold(unsigned int& out) const;
};
