// SPDX-License-Identifier: Apache-2.0
#include "MonitorSystem.h"

#include <chrono>
#include <thread>

// Sleeps block the calling thread; openQueuePort reports never-queryable devices as
// UnservableDevice, which ends construction retries.
MonitorSystem realMonitorSystem() {
    return MonitorSystem{
        [](unsigned seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); },
        openQueuePort};
}
