// SPDX-License-Identifier: Apache-2.0
#include "CardvigilProgram.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "AsciiCase.h"
#include "Cardvigil.h"
#include "StderrLine.h"

namespace {

const char* const VERSION = "1.3.2";
constexpr unsigned CONSTRUCTION_PAUSE_SECONDS = 2;

// A new monitor, or none when reading its texts failed (the reason is not reported).
std::unique_ptr<Cardvigil> constructMonitor(const std::string& queue, const MonitorSystem& system) {
    try {
        return std::make_unique<Cardvigil>(queue, system);
    } catch (...) {
        return nullptr;
    }
}

// The decimal number at the start of text (none reads as 0); numbers beyond int are held at
// its limits rather than wrapped onto another status.
int statusNumber(const char* text) {
    long number = std::strtol(text, nullptr, 10);
    return static_cast<int>(
        std::clamp<long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int runCardvigil(int argc, char** argv, const MonitorSystem& system) {
    if (argc < 2 || equalsIgnoringCase(argv[1], "--help")) {
        std::puts("\n  syntax: cardvigil printer-name [debug]\n");
        return 1;
    }
    if (argc == 2 && equalsIgnoringCase(argv[1], "--version")) {
        stderrLine("%s", VERSION);
        return 1;
    }
    std::string printerName = argv[1];
    int initialStatus = static_cast<int>(Cardvigil::STATUS_READY);

    stderrLine("DEBUG: Status Monitor: begin, pid=%d", static_cast<int>(::getpid()));
    for (int i = 0; i < argc; ++i) {
        stderrLine("Status Monitor argv %i: %s", i, argv[i]);
        if (i == 2) {
            initialStatus = statusNumber(argv[i]);
        }
    }

    std::unique_ptr<Cardvigil> monitor;
    for (;;) {
        monitor = constructMonitor(printerName, system);
        stderrText("DEBUG: created Cardvigil");
        if (monitor == nullptr || monitor->active()) {
            break;
        }
        // CUPS keeps the job open while the monitor holds its status pipe: a device that can
        // never be queried ends the monitor instead of keeping the job for ever.
        if (monitor->deviceUnservable()) {
            stderrText("DEBUG: Status Monitor: the printer's device cannot be queried, not "
                       "monitoring");
            monitor.reset();
            break;
        }
        monitor.reset();
        system.sleep(CONSTRUCTION_PAUSE_SECONDS);
    }

    stderrText("DEBUG: before MonitorStatus");
    if (monitor != nullptr) {
        monitor->MonitorStatusEx(initialStatus);
        monitor.reset();
    }
    // The job's other programs write to the same standard error: an unended line would swallow
    // the next one's status line.
    stderrLine("DEBUG: Status Monitor: finished, pid=%d", static_cast<int>(::getpid()));
    return 0;
}
