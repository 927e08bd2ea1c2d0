// SPDX-License-Identifier: Apache-2.0
#include "DeviceIdNumber.h"

#include <climits>
#include <cstdlib>

int leadingDecimalNumber(const std::string& text) {
    // strtol saturates at the long range and sets errno there; either way the clamp below keeps
    // a long number from wrapping into a wrong device id.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
