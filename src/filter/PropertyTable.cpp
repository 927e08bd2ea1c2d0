// SPDX-License-Identifier: Apache-2.0
#include "PropertyTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "AsciiCase.h"
#include "FrontEndLog.h"

namespace {

// Rows come from the same RIP_SETTINGS list as the RIP_SETTING enumeration, so row i holds setting
// i. Each row's keyword is turned into a string for descr, and value stays null until
// setPropertyValue stores a heap copy. The table is not const because values are replaced in
// place.
PropertyTableRecord propertyTbl[] = {
#define RIP_SETTING_ROW(keyword, category, property)                                               \
    {e##keyword, #keyword, category, property, nullptr},
    RIP_SETTINGS(RIP_SETTING_ROW)
#undef RIP_SETTING_ROW
};

// The bound that every lookup below checks against.
constexpr int kRowCount = static_cast<int>(std::size(propertyTbl));

// The setting is logged as an int to match the %i in each format, and the line and function are
// the caller's, so the log points at the accessor that missed.
void logTableError(const char* format, RIP_SETTING setting, unsigned line, const char* function) {
    logPrintCUPS(kLogError, format, kSourcePropertyTable, line, function,
                 static_cast<int>(setting));
}

} // namespace

int getPropertyTableNumRecords() {
    return kRowCount;
}

// passSettings walks indices 0 to the row count minus one. An index outside that range logs and
// gives -1, which getProperty then refuses as a setting.
RIP_SETTING getPropertyEnum(int index) {
    if (index < 0 || index >= kRowCount) {
        logPrintCUPS(kLogError, "Property table eSetting not found: %i", kSourcePropertyTable,
                     __LINE__, __func__, index);
        return static_cast<RIP_SETTING>(-1);
    }
    return propertyTbl[index].setting;
}

// Any negative number, such as the -1 from getPropertyEnum, and any number from kRowCount on gives
// null.
PropertyTableRecord* getProperty(RIP_SETTING setting) {
    // Rows and enumerators come from one list in one order, so a setting is its row's index.
    if (setting < 0 || setting >= kRowCount) {
        logTableError("Property table entry not found: %i", setting, __LINE__, __func__);
        return nullptr;
    }
    return &propertyTbl[setting];
}

int setPropertyValue(RIP_SETTING setting, const char* text) {
    PropertyTableRecord* row = getProperty(setting);
    if (!row) {
        return 0;
    }
    // free of null does nothing, so the first set needs no special case. The old copy goes before
    // the new one is made, and the caller keeps ownership of text.
    std::free(row->value);
    row->value = text ? ::strdup(text) : nullptr;
    return 1;
}

namespace {

// The row of setting; without one, the lookup's line and then the accessor's own line.
const PropertyTableRecord* rowOf(RIP_SETTING setting, const char* missing, unsigned line,
                                 const char* function) {
    const PropertyTableRecord* row = getProperty(setting);
    if (!row) {
        logTableError(missing, setting, line, function);
    }
    return row;
}

} // namespace

const char* getPropertyValueString(RIP_SETTING setting) {
    const PropertyTableRecord* row =
        rowOf(setting, "Property table value not found: %i", __LINE__, __func__);
    return row ? row->value : nullptr;
}

const char* getPropertyValueText(RIP_SETTING setting) {
    // An empty string is treated as unset, so callers that test for null also skip "".
    const char* value = getPropertyValueString(setting);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

int getPropertyValueInt(RIP_SETTING setting) {
    const PropertyTableRecord* row =
        rowOf(setting, "Property table value not found: %i", __LINE__, __func__);
    // An unset value gives 0, the same as a setting without a row, so a caller cannot tell the two
    // apart by the result.
    if (!row || !row->value) {
        return 0;
    }
    // A number beyond an int is held at its end, never wrapped to a small one (an area's length
    // of 4294967306 must not become 10).
    const long value = std::strtol(row->value, nullptr, 10);
    // strtol takes the leading digits: "12abc" gives 12 and "abc" gives 0. "4294967306" gives
    // 4294967306 and is clamped to 2147483647.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool comparePropertyValue(RIP_SETTING setting, const char* text) {
    const char* value = getPropertyValueString(setting);
    // Two empty strings never compare equal, and neither does an unset value against anything.
    return value && text && *value && *text && equalsIgnoringCase(value, text);
}

const char* getPropertyDescr(RIP_SETTING setting) {
    const PropertyTableRecord* row =
        rowOf(setting, "Property table description not found: %i", __LINE__, __func__);
    // descr is the row's keyword, which is never null because it comes from the list itself.
    return row ? row->descr : nullptr;
}

const char* getPropertyCategory(RIP_SETTING setting) {
    const PropertyTableRecord* row =
        rowOf(setting, "Property table category not found: %i", __LINE__, __func__);
    // Null for rows the core does not know, and passSettings skips such rows.
    return row ? row->category : nullptr;
}

const char* getPropertyProperty(RIP_SETTING setting) {
    const PropertyTableRecord* row =
        rowOf(setting, "Property table property not found: %i", __LINE__, __func__);
    return row ? row->property : nullptr;
}
