// SPDX-License-Identifier: Apache-2.0
#include "StatusStringFile.h"

#include <SimpleIni.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LineBreaks.h"
#include "StderrLine.h"

using IniDocument = CSimpleIniTempl<char, SI_GenericNoCase<char>, SI_ConvertA<char>>;

// Keeps the SimpleIni document out of the header; the three false arguments turn off Unicode,
// multi-key and multi-line mode, which the constructor then turns back on.
struct StatusStringFile::Document {
    IniDocument ini{false, false, false};
};

// Each Lookup pairs a number section with a keyword section, and gives the two messages keyword()
// writes when a step finds nothing.
const StatusStringFile::Lookup StatusStringFile::STATUS = {
    "StatusEnums", "StatusMap",
    "Status string not found for value: ", "Status map not found for keyword: "};
const StatusStringFile::Lookup StatusStringFile::ERROR = {
    "ErrorEnums", "ErrorMap",
    "Error string not found for value: ", "Error map not found for keyword: "};

StatusStringFile::StatusStringFile() : mDocument(std::make_unique<Document>()) {
    mDocument->ini.SetUnicode(true);
    mDocument->ini.SetMultiKey(true);
    mDocument->ini.SetMultiLine(true);
}

StatusStringFile::~StatusStringFile() = default;

bool StatusStringFile::load(const std::string& path) {
    // Any SimpleIni result other than SI_OK counts as a failed load.
    return mDocument->ini.LoadFile(path.c_str()) == SI_OK;
}

std::string StatusStringFile::keyword(const Lookup& lookup, long number) const {
    const IniDocument& ini = mDocument->ini;
    IniDocument::TNamesDepend keys;
    ini.GetAllKeys(lookup.enumsSection, keys);
    const char* code = nullptr;
    for (const IniDocument::Entry& key : keys) {
        const char* value = ini.GetValue(lookup.enumsSection, key.pItem, nullptr, nullptr);
        // strtol reads base 10 and stops at the first non-digit, so a value "12abc" matches 12,
        // and a value with no digits reads as 0 and matches number 0.
        if (value != nullptr && std::strtol(value, nullptr, 10) == number) {
            code = key.pItem;
            break;
        }
    }
    if (code == nullptr) {
        stderrLine("%s%ld", lookup.noCodeMessage, number);
        return std::string();
    }
    // GetAllKeys clears the list before filling it, so keys now holds only the map section's keys.
    ini.GetAllKeys(lookup.mapSection, keys);
    for (const IniDocument::Entry& key : keys) {
        // strcmp is case-sensitive even though the INI sections are not, so a code "Ready" finds
        // no map key "READY".
        if (std::strcmp(key.pItem, code) == 0) {
            const char* value = ini.GetValue(lookup.mapSection, key.pItem, nullptr, nullptr);
            // The keyword goes through oneLine so that a multi-line INI value cannot break the
            // status line it is printed in.
            return oneLine(value ? value : "");
        }
    }
    stderrLine("%s%s", lookup.noKeywordMessage, code);
    return std::string();
}
