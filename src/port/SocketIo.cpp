// SPDX-License-Identifier: Apache-2.0
#include "SocketIo.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace socketio {

// Rounding up keeps the wait from ending early: 1.2 ms left becomes 2 ms. A time already past
// becomes 0, which makes poll return at once.
int Deadline::remainingMs() const {
    // Rounded up: a wait never ends before the deadline.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(mEnd - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// After EINTR the loop polls again with the time that is left, so signals never stretch the wait
// past the deadline. Any event poll reports counts as Ready, including a hang-up or an error.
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

// A zero time-out makes poll only look and never wait.
bool hasInput(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

bool peerHasGone(int fd) {
    unsigned char next;
    // The peek consumes nothing. A result of 0 means an orderly close with no data queued. EAGAIN
    // (nothing to read yet) and bytes still waiting both count as not gone.
    ssize_t n = ::recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

bool connectBlocking(int fd, const sockaddr* address, socklen_t length) {
    if (::connect(fd, address, length) == 0) {
        return true;
    }
    // Only an interrupted connect goes on in the background. Any other error fails at once.
    if (errno != EINTR) {
        return false;
    }
    for (;;) {
        pollfd entry{fd, POLLOUT, 0};
        // Waits for the connect to finish, with no time limit of its own; the system's connect
        // time-out ends it.
        int n = ::poll(&entry, 1, -1);
        if (n > 0) {
            break;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    int error = 0;
    socklen_t size = sizeof error;
    // SO_ERROR holds the outcome of the interrupted connect; 0 means it succeeded.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// Every piece waits against the same deadline, so the whole read is bounded by it. EAGAIN after
// readiness is retried.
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
