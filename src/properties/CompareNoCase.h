// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// True when both texts have the same length and the same characters after upper-casing in the
// classic "C" locale, so only the ASCII letters fold.
bool compareNoCase(const std::string& a, const std::string& b);
