// SPDX-License-Identifier: Apache-2.0
#include "PpdFile.h"

#include <cups/ppd.h>

#include <stdexcept>

// The PPD calls are marked deprecated in favour of the IPP destination API, which knows
// nothing of the monitor's own PPD attributes; this file is their only user.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {
constexpr size_t REASON_TEXT_CAPACITY = 512;
}

PpdFile::PpdFile(const std::string& path, const std::string& failureMessage)
    : mPpd(ppdOpenFile(path.c_str())) {
    if (mPpd == nullptr) {
        throw std::runtime_error(failureMessage);
    }
}

PpdFile::~PpdFile() {
    ppdClose(mPpd);
}

bool PpdFile::value(const char* name, const char* keyword, std::string& value) const {
    ppd_attr_t* attribute = ppdFindAttr(mPpd, name, keyword);
    if (attribute == nullptr) {
        return false;
    }
    value = attribute->value ? attribute->value : "";
    return true;
}

bool PpdFile::text(const char* name, const char* keyword, std::string& text) const {
    ppd_attr_t* attribute = ppdFindAttr(mPpd, name, keyword);
    if (attribute == nullptr) {
        return false;
    }
    text = attribute->text;
    return true;
}

bool PpdFile::localizedReason(const std::string& keyword, std::string& text) const {
    char buffer[REASON_TEXT_CAPACITY];
    const char* found = ppdLocalizeIPPReason(mPpd, keyword.c_str(), nullptr, buffer, sizeof buffer);
    if (found == nullptr) {
        return false;
    }
    text = found;
    return true;
}
