// SPDX-License-Identifier: Apache-2.0
#include "EnumNameLookup.h"

#include "CompareNoCase.h"

std::size_t findEnumNameRow(const std::string* table, std::size_t rows, const std::string& name) {
    const std::size_t notFound = rows - 1;
    // The test decrements after comparing, so the first row compared is rows - 2 and the loop ends
    // after row 0.
    for (std::size_t row = notFound; row-- > 0;) {
        if (compareNoCase(name, table[row])) {
            return row;
        }
    }
    return notFound;
}
