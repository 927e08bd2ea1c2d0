// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Lamination settings common to both laminators.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilLamination : public PropUtilBase {
public:
    explicit PropUtilLamination(boost::shared_ptr<Properties> properties);
    ~PropUtilLamination() override;

    uint32_t getDwellTime(double& out, std::string* deviceCode = nullptr) const;
    uint32_t getPosition(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getLaminationSide(EnumPropertyValue::PropertyValue& out,
                               std::string* deviceCode = nullptr) const;
};
