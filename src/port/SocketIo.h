// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>

// Socket waits and reads of the network transport, bounded by a deadline.
namespace socketio {

// A point in time after which a socket operation gives up.
class Deadline {
public:
    explicit Deadline(unsigned seconds)
        : mEnd(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}

    bool expired() const { return std::chrono::steady_clock::now() >= mEnd; }
    // Milliseconds left, 0 when expired.
    int remainingMs() const;

private:
    std::chrono::steady_clock::time_point mEnd;
};

enum class WaitResult { Ready, TimedOut, Failed };
enum class ReadResult { Complete, TimedOut, Closed, Failed };

// Waits until fd is readable (or at end of stream) or the deadline passes.
WaitResult waitReadable(int fd, const Deadline& deadline);

// Connects a blocking socket, within the system's own connect time-out. A signal that interrupts
// the wait does not end the attempt: the connection goes on being made and its outcome is taken.
bool connectBlocking(int fd, const sockaddr* address, socklen_t length);

// Whether fd has anything to read right now: data, the end of the stream, or a reset.
bool hasInput(int fd);

// Whether the peer has closed or reset the connection and nothing is left to read; does not
// wait.
bool peerHasGone(int fd);

// Reads exactly length bytes, in as many pieces as the peer sends them, before the deadline.
ReadResult readFully(int fd, unsigned char* data, size_t length, const Deadline& deadline);

} // namespace socketio
