// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Retransfer of the film image onto the card.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilImageTransfer : public PropUtilBase {
public:
    explicit PropUtilImageTransfer(boost::shared_ptr<Properties> properties);
    ~PropUtilImageTransfer() override;

    uint32_t getDwellTime(double& out, std::string* deviceCode = nullptr) const;
    uint32_t getTemp(double& out, std::string* deviceCode = nullptr) const;
};
