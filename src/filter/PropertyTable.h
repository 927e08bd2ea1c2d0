// SPDX-License-Identifier: Apache-2.0
#pragma once

// The settings table: every configurable value of the filter, as text, keyed by RIP_SETTING.
// Each row's keyword is at once the name of the job option, the PPD option and the PPD attribute
// that can set it; the rows that the driver core knows also carry the category and property
// under which their value is passed to it.

#include "SettingsList.h"

// One value per row, numbered in table order, so that the settings of the i-th of a group of
// like rows (the areas, for example) lie at a fixed distance from the group's first row.
enum RIP_SETTING : int {
#define RIP_SETTING_ENUMERATOR(keyword, category, property) e##keyword,
    RIP_SETTINGS(RIP_SETTING_ENUMERATOR)
#undef RIP_SETTING_ENUMERATOR
};

struct PropertyTableRecord {
    RIP_SETTING setting;
    const char* descr;    // the keyword
    const char* category; // core category, or null
    const char* property; // core property, or null
    char* value;          // owned heap copy; null until first set
};

// Lookups of a setting without a row log an ERROR line (source "src/propertytable") and give the
// neutral result: null, 0, false or -1.
int getPropertyTableNumRecords();
RIP_SETTING getPropertyEnum(int index);
PropertyTableRecord* getProperty(RIP_SETTING setting);
// Replaces the value by a copy of text (null clears it); 1, or 0 when the setting has no row.
int setPropertyValue(RIP_SETTING setting, const char* text);
const char* getPropertyValueString(RIP_SETTING setting);
// The value when it is set and not empty, else null.
const char* getPropertyValueText(RIP_SETTING setting);
// The value's leading base-10 number, held within the range of int; 0 when there is none or the
// value is unset.
int getPropertyValueInt(RIP_SETTING setting);
// True when the value and text are both set, both non-empty and equal ignoring case.
bool comparePropertyValue(RIP_SETTING setting, const char* text);
const char* getPropertyDescr(RIP_SETTING setting);
const char* getPropertyCategory(RIP_SETTING setting);
const char* getPropertyProperty(RIP_SETTING setting);
