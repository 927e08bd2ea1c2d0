// SPDX-License-Identifier: Apache-2.0
#include "SocketIo.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace socketio {

int Deadline::remainingMs() const {
    // Rounded up: a wait never ends before the deadline.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(mEnd - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

WaitResult waitReadable(int fd, const Deadline& deadline) {
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        int n = ::poll(&entry, 1, deadline.remainingMs());
        if (n > 0) {
            return WaitResult::Ready;
        }
        if (n == 0) {
            return WaitResult::TimedOut;
        }
        if (errno != EINTR) {
            return WaitResult::Failed;
        }
    }
}

ReadResult readFully(int fd, unsigned char* data, size_t length, const Deadline& deadline) {
    size_t got = 0;
    while (got < length) {
        WaitResult ready = waitReadable(fd, deadline);
        if (ready == WaitResult::TimedOut) {
            return ReadResult::TimedOut;
        }
        if (ready == WaitResult::Failed) {
            return ReadResult::Failed;
        }
        ssize_t n = ::recv(fd, data + got, length - got, 0);
        if (n == 0) {
            return ReadResult::Closed;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return ReadResult::Failed;
        }
        got += static_cast<size_t>(n);
    }
    return ReadResult::Complete;
}

} // namespace socketio
