// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Levels above which a colour counts as white.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilWhiteLevel : public PropUtilBase {
public:
    explicit PropUtilWhiteLevel(boost::shared_ptr<Properties> properties);
    ~PropUtilWhiteLevel() override;

    uint32_t getRedLevel(unsigned int& out) const;
    uint32_t getBlueLevel(unsigned int& out) const;
    uint32_t getGreenLevel(unsigned int& out) const;
};
