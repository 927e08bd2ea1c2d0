// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// The card stock.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilCard : public PropUtilBase {
public:
    explicit PropUtilCard(boost::shared_ptr<Properties> properties);
    ~PropUtilCard() override;

    uint32_t getCardThickness(unsigned int& out, std::string* deviceCode = nullptr) const;
    uint32_t getCardHopper(EnumPropertyValue::PropertyValue& out,
                           std::string* deviceCode = nullptr) const;
};
