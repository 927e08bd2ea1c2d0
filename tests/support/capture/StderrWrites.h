// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

// Standard error as a datagram socket while action runs: every write call arrives as one
// datagram, so the datagrams show how the lines were written.
inline std::vector<std::string> writesOf(const std::function<void()>& action) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0) {
        ADD_FAILURE() << "no socket pair";
        return {};
    }
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    dup2(pair[0], STDERR_FILENO);
    action();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::vector<std::string> writes;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(pair[1], buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
        writes.emplace_back(buffer, static_cast<size_t>(n));
    }
    close(pair[0]);
    close(pair[1]);
    return writes;
}
