// SPDX-License-Identifier: Apache-2.0
#include "CancelRequest.h"

#include <csignal>

#include <signal.h>

namespace {

volatile std::sig_atomic_t gCancelRequested = 0;
bool gHandlerInstalled = false;

void noteCancel(int) {
    gCancelRequested = 1;
}

} // namespace

void installCancelHandler() {
    struct sigaction action {};
    action.sa_handler = noteCancel;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write that waits for a printer that has stopped taking data ends with
    // the signal, so that the copy stops there; the job's writes go on after an interrupted
    // write unless the job was cancelled (writeWhole), and the raster reads of the CUPS library
    // go on by themselves.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    gHandlerInstalled = true;
}

bool cancelRequested() {
    return gCancelRequested != 0;
}

bool closeCancelWindow() {
    if (!gHandlerInstalled) {
        return false;
    }
    // Once SIGTERM is blocked the flag can no longer change: a signal that came before has set
    // it, one that comes after stays pending until the process ends, after the job is done. The
    // filter is single-threaded, so the process mask is its one thread's.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    return cancelRequested();
}
