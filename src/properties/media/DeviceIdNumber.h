// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// The decimal number a device id text begins with, read as strtol reads it in base 10 (leading
// white space and a sign allowed, reading stops at the first other character, 0 when the text
// begins with no number), held to the range of int.
int leadingDecimalNumber(const std::string& text);
