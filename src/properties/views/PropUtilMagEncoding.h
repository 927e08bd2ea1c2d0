// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Magnetic-stripe settings common to all tracks.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilMagEncoding : public PropUtilBase {
public:
    explicit PropUtilMagEncoding(boost::shared_ptr<Properties> properties);
    ~PropUtilMagEncoding() override;

    uint32_t getCoercivity(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getShiftDataLeft(bool& out, std::string* deviceCode = nullptr) const;
};
