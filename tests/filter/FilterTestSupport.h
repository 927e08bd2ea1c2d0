// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "CupsPpd.h"
#include "FileText.h"
#include "FilterGlobals.h"
#include "PropertyTable.h"
#include "StderrCapture.h"
#include "TemporaryDirectory.h"

// Everything a call wrote to standard error; the caller checks its ERROR and CRIT lines.
inline std::string stderrOf(const std::function<void()>& call) {
    StderrCapture capture;
    capture.allowErrors();
    call();
    return capture.text();
}

// Empties every row of the settings table, so that each test starts from an unfilled table.
inline void clearSettings() {
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        setPropertyValue(getPropertyEnum(i), nullptr);
    }
}

// The command line CUPS gives a filter: queue, job id, user, title, copies, options.
class JobArguments {
public:
    explicit JobArguments(const std::string& options, const std::string& queue = "Q")
        : mTexts{queue, "42", "user", "title", "1", options} {
        for (std::string& text : mTexts) {
            mPointers.push_back(text.data());
        }
        mPointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(mTexts.size()); }
    char** argv() { return mPointers.data(); }

private:
    std::vector<std::string> mTexts;
    std::vector<char*> mPointers;
};

// Opens a PPD as the queue's PPD (the global ppd) for the lifetime of the object.
class OpenQueuePpd {
public:
    explicit OpenQueuePpd(const std::string& path) {
        ppd = ppdOpenFile(path.c_str());
        EXPECT_NE(ppd, nullptr) << path;
    }
    ~OpenQueuePpd() {
        if (ppd) {
            ppdClose(ppd);
        }
        ppd = nullptr;
    }
    OpenQueuePpd(const OpenQueuePpd&) = delete;
    OpenQueuePpd& operator=(const OpenQueuePpd&) = delete;
};

inline void writeFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The value of a row as a string, "(unset)" for null.
inline std::string settingText(RIP_SETTING setting) {
    const char* value = getPropertyValueString(setting);
    return value ? value : "(unset)";
}
