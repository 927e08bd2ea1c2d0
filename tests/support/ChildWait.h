// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// Waits until a child process has ended and reaps it: its pid, 0 when it still runs at the
// deadline, -1 on an error. Its process descriptor wakes the wait when it ends; without one (an
// old kernel) the wait looks every 10 ms.
inline pid_t waitForChild(pid_t pid, std::chrono::steady_clock::time_point deadline, int* status) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pid_t got = 0;
    while ((got = ::waitpid(pid, status, WNOHANG)) == 0 || (got < 0 && errno == EINTR)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            got = 0;
            break;
        }
        pollfd ended{process, POLLIN, 0};
        ::poll(&ended, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
    }
    if (process >= 0) {
        ::close(process);
    }
    return got;
}
