// SPDX-License-Identifier: Apache-2.0
#include "MonitorLaunch.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "PropertyTable.h"
#include "StderrLine.h"

pid_t launchMonitor(const char* path, const std::string& queue, const std::string& status) {
    std::string program = "cardvigil";
    std::string queueArgument = queue;
    std::string statusArgument = status;
    char* const argv[] = {&program[0], &queueArgument[0], &statusArgument[0], nullptr};
    // Nothing buffered may be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    // The child: only calls that are safe between fork and exec.
    if (path == nullptr) {
        ::_exit(1);
    }
    // The line writer neither allocates nor locks.
    stderrText("DEBUG: launch cardvigil, RasterFilterActive=True");
    // The filter ignores SIGPIPE; the monitor starts with the usual action.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
    ::execv(path, argv);
    ::_exit(1);
}

pid_t startStatusMonitor(const std::string& queue, const std::string& status) {
    if (!comparePropertyValue(eCardvigilitor, "True")) {
        return 0;
    }
    return launchMonitor(getPropertyValueString(eCardvigilitorFilename), queue, status);
}
