// SPDX-License-Identifier: Apache-2.0
#include "Sleeper.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

// A function-local static, so it exists on first use whatever the initialisation order. While it
// is empty, the real wait is used.
SleepFunction& replacementSleep() {
    static SleepFunction replacement;
    return replacement;
}

} // namespace

void sleepSeconds(unsigned seconds) {
    // A non-empty replacement takes the whole call, and no real time passes.
    if (const SleepFunction& replacement = replacementSleep()) {
        replacement(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

SleepFunction replaceSleep(SleepFunction replacement) {
    // std::exchange returns the previous replacement, so a caller can restore it.
    return std::exchange(replacementSleep(), std::move(replacement));
}
