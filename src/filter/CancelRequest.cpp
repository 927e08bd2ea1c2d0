// SPDX-License-Identifier: Apache-2.0
#include "CancelRequest.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gCancelRequested = 0;

void noteCancel(int) {
    gCancelRequested = 1;
}

} // namespace

void installCancelHandler() {
    struct sigaction action {};
    action.sa_handler = noteCancel;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

bool cancelRequested() {
    return gCancelRequested != 0;
}
