// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "binding/PrinterModel.h"

// The text of an optional attribute, or the empty text when the element does not carry it.
inline std::string textOrEmpty(const PrinterModel::TextAttribute& attribute) {
    return attribute.exists() ? attribute.value() : std::string();
}
