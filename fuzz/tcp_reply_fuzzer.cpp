// SPDX-License-Identifier: Apache-2.0
// The printer's replies as they reach the port layer over TCP: whatever bytes the printer sends
// back, in place of its acknowledgement frame and its answer frame, go through the framing of
// two query exchanges on one connection.
// Input: two bytes of reply capacity (little-endian), then the bytes the printer sends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "TCPPortControl.h"

namespace {

// The printer: a listener on a loopback port of the system's choice. Connections wait in its
// backlog until the input accepts them, so one thread plays both sides.
int gListener = -1;
std::string gPortText;

void fail(const char* what) {
    std::perror(what);
    std::abort();
}

void listenOnLoopback() {
    gListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (gListener < 0) {
        fail("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(gListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(gListener, 4) != 0 ||
        ::getsockname(gListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("loopback listener");
    }
    gPortText = std::to_string(ntohs(address.sin_port));
}

// Queues the bytes as far as the socket buffer takes them, then ends the stream, so that a
// reader waiting for more sees the end at once instead of its time-out.
void sendAndEnd(int fd, const uint8_t* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
}

// Drops the connection with a reset, which leaves no socket waiting in TIME_WAIT behind: a long
// run makes one connection per input and would otherwise run out of local ports.
void resetConnection(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

// The status query of the filter and the monitor.
const unsigned char QUERY[43] = {0, 0, 0, 'V', 'g', 0, 0, 0x20, 0, 1, 0, 0,   0,  0, 0,
                                 0, 0, 0, 0,   0,   0, 4, 0,    0, 0, 1, 0,   0,  0, 1,
                                 0, 0, 0, 0,   0,   0, 0, 0,    0, 0, 0, 'e', 'P'};

void exchange(TCPPortControl& port, unsigned capacity) {
    // Exactly the capacity, so that a write past it is seen.
    std::vector<unsigned char> reply(capacity);
    unsigned char command[sizeof QUERY];
    std::copy(QUERY, QUERY + sizeof QUERY, command);
    unsigned length = capacity;
    try {
        port.SendRecvData(command, sizeof command, reply.data(), &length);
    } catch (const std::exception&) {
        return;
    }
    if (length > capacity) {
        std::fprintf(stderr, "reply length %u beyond the capacity %u\n", length, capacity);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    listenOnLoopback();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const unsigned capacity = data[0] | (static_cast<unsigned>(data[1]) << 8);
    TCPPortControl port("127.0.0.1", gPortText.c_str(), 1, 2);
    try {
        port.OpenPort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the loopback printer cannot be reached: %s\n", e.what());
        std::abort();
    }
    int printer = ::accept4(gListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (printer < 0) {
        fail("accept");
    }
    sendAndEnd(printer, data + 2, size - 2);
    // A second query on the same connection reads what the first left over.
    exchange(port, capacity);
    if (port.isPortOpen()) {
        exchange(port, capacity);
    }
    resetConnection(printer);
    return 0;
}
