// SPDX-License-Identifier: Apache-2.0
#include "TCPPortControl.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "Exception.h"
#include "SocketIo.h"
#include "StderrLine.h"

using namespace socketio;

namespace {

const char* sourceName() {
    const char* name = __FILE__;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
}

void putWordBigEndian(unsigned char* out, unsigned value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

unsigned getWordBigEndian(const unsigned char* in) {
    return (static_cast<unsigned>(in[0]) << 24) | (static_cast<unsigned>(in[1]) << 16) |
           (static_cast<unsigned>(in[2]) << 8) | static_cast<unsigned>(in[3]);
}

// A decimal TCP port number, or 0 when the text is not one.
unsigned parsePort(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 5) {
        return 0;
    }
    unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    return value <= 65535 ? static_cast<unsigned>(value) : 0;
}

// The addresses of a host text at a port text; none when either is of no use.
std::vector<TcpAddress> addressesOf(const std::string& host, const std::string& port) {
    if (parsePort(port) == 0) {
        return {};
    }
    return resolveTcpHost(host, port).addresses;
}

} // namespace

#define SOCKET_ERROR_LINE(kind)                                                                    \
    stderrLine("ERROR: Socket " kind " error: %s, %d", sourceName(), __LINE__)

TCPPortControl::TCPPortControl(const char* host, const char* port, unsigned timeout,
                               unsigned retries)
    : TCPPortControl(addressesOf(host ? host : "", port ? port : ""), timeout, retries) {}

TCPPortControl::~TCPPortControl() {
    ClosePort();
}

TCPPortControl::TCPPortControl(std::vector<TcpAddress> addresses, unsigned timeout,
                               unsigned retries)
    : mAddresses(std::move(addresses)) {
    mTimeout = timeout;
    mRetries = retries;
    mOpen = false;
}

bool TCPPortControl::OpenPort() {
    if (mOpen) {
        return true;
    }
    if (mAddresses.empty()) {
        throw Exception(ERROR_TCP_INVALID_ADDRESS);
    }
    // A name may have addresses of both families; the first that takes the connection serves.
    bool socketMade = false;
    for (const TcpAddress& address : mAddresses) {
        // Close-on-exec: the filter starts the status monitor, which must not inherit the
        // connection.
        int fd = ::socket(address.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            continue;
        }
        socketMade = true;
        if (connectBlocking(fd, reinterpret_cast<const sockaddr*>(&address.address),
                            address.length)) {
            mSocket = fd;
            mOpen = true;
            return true;
        }
        ::close(fd);
    }
    throw Exception(socketMade ? ERROR_TCP_CONNECT_FAILED : ERROR_TCP_SOCKOPEN_FAILED);
}

void TCPPortControl::ClosePort() {
    if (!mOpen) {
        return;
    }
    ::shutdown(mSocket, SHUT_RDWR);
    ::close(mSocket);
    mSocket = -1;
    mOpen = false;
}

bool TCPPortControl::SendRecvData(unsigned char* command, unsigned commandLength,
                                  unsigned char* reply, unsigned* replyLength) {
    // Before it is asked the printer has nothing to say: input on a kept connection is its end,
    // a reset, or bytes beyond its last reply, which would be read as the next answer. Such a
    // connection is dropped and a new one opened.
    if (mOpen && hasInput(mSocket)) {
        ClosePort();
    }
    const bool kept = mOpen;
    OpenPort();
    if (commandLength == 0) {
        throw Exception(ERROR_TCP_INVALID_CMD_LEN);
    }
    // The printer acknowledges the command; that acknowledgement is not part of the answer.
    const unsigned capacity = replyLength ? *replyLength : 0;
    unsigned acknowledgementLength = capacity;
    if (!request(OP_SEND_COMMAND, command, commandLength, reply, &acknowledgementLength, kept)) {
        // The printer dropped the kept connection as the command came, without taking it: the
        // command goes once more, on a new connection.
        acknowledgementLength = capacity;
        sendData(command, commandLength, reply, &acknowledgementLength);
    }
    unsigned char fetch[3] = {0, 0, 0};
    recvData(fetch, sizeof fetch, reply, replyLength);
    return true;
}

bool TCPPortControl::sendData(unsigned char* command, unsigned length, unsigned char* reply,
                              unsigned* replyLength) {
    return request(OP_SEND_COMMAND, command, length, reply, replyLength);
}

bool TCPPortControl::recvData(unsigned char* command, unsigned length, unsigned char* reply,
                              unsigned* replyLength) {
    return request(OP_READ_REPLY, command, length, reply, replyLength);
}

int TCPPortControl::__MplxFormRequestHdr(unsigned char* out, unsigned a, unsigned b, unsigned c,
                                         unsigned d) {
    putWordBigEndian(out, a);
    putWordBigEndian(out + 4, b);
    putWordBigEndian(out + 8, c);
    putWordBigEndian(out + 12, d);
    return HEADER_SIZE;
}

bool TCPPortControl::request(unsigned operation, unsigned char* payload, unsigned length,
                             unsigned char* reply, unsigned* replyLength, bool mayFindGone) {
    OpenPort();
    if (length == 0) {
        throw Exception(ERROR_TCP_INVALID_CMD_LEN);
    }
    std::vector<unsigned char> frame;
    try {
        frame.resize(static_cast<size_t>(HEADER_SIZE) + length);
    } catch (const std::bad_alloc&) {
        throw Exception(ERROR_BAD_ALLOC);
    }
    unsigned capacity = replyLength ? *replyLength : 0;
    __MplxFormRequestHdr(frame.data(), 1, operation, capacity, length);
    std::copy(payload, payload + length, frame.begin() + HEADER_SIZE);

    // After a failed request the stream may still carry the rest of a reply, which would be
    // taken for the answer to the next query; the connection is dropped instead.
    const Transfer sent = __MplxSockSend(frame.data(), static_cast<unsigned>(frame.size()));
    const Transfer outcome = sent == Transfer::Done ? __MplxSockRecv(reply, replyLength) : sent;
    if (outcome == Transfer::Done) {
        return true;
    }
    ClosePort();
    if (outcome == Transfer::Gone && mayFindGone) {
        return false;
    }
    if (sent != Transfer::Done) {
        if (sent == Transfer::Gone) {
            SOCKET_ERROR_LINE("send");
        }
        throw Exception(ERROR_TCP_SOCKET_SEND);
    }
    if (outcome == Transfer::Gone) {
        SOCKET_ERROR_LINE("recv");
    }
    throw Exception(ERROR_TCP_SOCKET_RECEIVE);
}

TCPPortControl::Transfer TCPPortControl::__MplxSockSend(unsigned char* data, unsigned length) {
    Deadline deadline(mTimeout);
    size_t sent = 0;
    while (sent < length) {
        // No SIGPIPE when the printer has reset the connection; no blocking past the deadline.
        ssize_t n = ::send(mSocket, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            return Transfer::Gone;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            SOCKET_ERROR_LINE("send");
            return Transfer::Failed;
        }
        if (deadline.expired()) {
            SOCKET_ERROR_LINE("send");
            return Transfer::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Transfer::Done;
}

TCPPortControl::Transfer TCPPortControl::__MplxSockRecv(unsigned char* data, unsigned* length) {
    // The time-out covers the whole reply, however it is split into segments.
    Deadline deadline(mTimeout);
    WaitResult ready = waitReadable(mSocket, deadline);
    if (ready == WaitResult::Failed) {
        SOCKET_ERROR_LINE("recv");
        return Transfer::Failed;
    }
    if (ready == WaitResult::TimedOut) {
        return Transfer::Failed;
    }
    if (peerHasGone(mSocket)) {
        return Transfer::Gone;
    }
    unsigned char header[HEADER_SIZE];
    if (readFully(mSocket, header, sizeof header, deadline) != ReadResult::Complete) {
        SOCKET_ERROR_LINE("recv");
        return Transfer::Failed;
    }
    unsigned status = getWordBigEndian(header + 8);
    unsigned announced = getWordBigEndian(header + 12);
    if (status != 0) {
        SOCKET_ERROR_LINE("recv");
        return Transfer::Failed;
    }
    if (announced == 0) {
        if (length) {
            *length = 0;
        }
        return Transfer::Done;
    }
    if (data == nullptr || length == nullptr || *length < announced) {
        SOCKET_ERROR_LINE("recv");
        return Transfer::Failed;
    }
    if (readFully(mSocket, data, announced, deadline) != ReadResult::Complete) {
        SOCKET_ERROR_LINE("recv");
        return Transfer::Failed;
    }
    *length = announced;
    return Transfer::Done;
}
