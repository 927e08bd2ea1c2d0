// SPDX-License-Identifier: Apache-2.0
#include "CompareNoCase.h"

namespace {

// Upper case as the classic "C" locale has it: only a-z change.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Written out rather than through a locale: the locale's case table was looked up for every
// character, and the property readers compare names many thousand times per page.
bool compareNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}
