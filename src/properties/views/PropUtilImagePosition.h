// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "PropUtilBase.h"

// Offsets of the image on the card.
// Getters return 0, or the error code of a missing or mistyped property.
class PropUtilImagePosition : public PropUtilBase {
public:
    explicit PropUtilImagePosition(boost::shared_ptr<Properties> properties);
    ~PropUtilImagePosition() override;

    uint32_t getVertical(int& out, std::string* deviceCode = nullptr) const;
    uint32_t getHorizontal(int& out, std::string* deviceCode = nullptr) const;
};
