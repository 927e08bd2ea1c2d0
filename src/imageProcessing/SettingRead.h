// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

#include "PropUtilHidden.h"

// Settings of the imaging code: a setting that cannot be read keeps its default, and the caller
// reports it once.

// Calls `read` with a copy of `target` and takes the result only when the read succeeds (some
// getters write their output before failing). Gives the read's code.
template <typename T, typename Read> uint32_t readSetting(T& target, Read read) {
    T value = target;
    uint32_t code = read(value);
    if (code == 0) {
        target = value;
    }
    return code;
}

// Keeps the first failing code of several reads that share one report.
inline void keepFirstFailure(uint32_t& failed, uint32_t code) {
    if (failed == 0) {
        failed = code;
    }
}

// The head's line width in dots at 300 dpi (768 when unreadable, with its report).
unsigned readPrintLineWidth(const PropUtilHidden& hidden);
// The horizontal resolution (300 when unreadable, with its report).
unsigned readResolutionX(const PropUtilHidden& hidden);
