// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

// Waits until found() holds, looking again whenever the file at `path` is written (and every
// 10 ms, for a file that does not exist yet or a system without inotify); false after the limit.
template <typename Found>
bool waitForFileChange(const std::string& path, Found found, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Watched before the first look, so that no write in between is missed.
    const int changes = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (changes >= 0) {
        ::inotify_add_watch(changes, path.c_str(), IN_MODIFY);
    }
    bool seen = false;
    while (!(seen = found()) && std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{changes, POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 10)));
        char events[4096];
        while (changes >= 0 && ::read(changes, events, sizeof events) > 0) {
        }
    }
    if (changes >= 0) {
        ::close(changes);
    }
    return seen;
}
