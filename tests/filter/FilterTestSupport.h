#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FilterGlobals.h"
#include "PropertyTable.h"

// Everything a call wrote to standard error.
inline std::string stderrOf(const std::function<void()>& call) {
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// Empties every row of the settings table, so that each test starts from an unfilled table.
inline void clearSettings() {
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        setPropertyValue(getPropertyEnum(i), nullptr);
    }
}
