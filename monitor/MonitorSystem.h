// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

#include "QueryPort.h"

// What the status monitor takes from its surroundings besides CUPS and the files: the way it
// waits and the way it reaches the printer. Tests replace both, so that no test waits for real.
struct MonitorSystem {
    std::function<void(unsigned seconds)> sleep;
    QueryPortOpener openPort;
};

// Real sleeps and the queue's printer port.
MonitorSystem realMonitorSystem();
