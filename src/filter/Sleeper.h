// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

// Every wait of the filter (the pause between two auto-detection attempts, the pause after each
// copy of the job) goes through here, so that tests can put a recorder in place of the clock.
using SleepFunction = std::function<void(unsigned seconds)>;

// Waits the given number of seconds, or does what the installed replacement does instead.
void sleepSeconds(unsigned seconds);

// Installs a replacement for the real wait; an empty function brings the real wait back.
// Returns the replacement that was installed before (empty for the real wait).
SleepFunction replaceSleep(SleepFunction replacement);
