// SPDX-License-Identifier: Apache-2.0
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {
constexpr int FIRST_HOST = 2;
constexpr int LAST_HOST = 254;
} // namespace

LoopbackServer::LoopbackServer(uint16_t port, bool listening) : mPort(port) {
    bindFirstFree(listening);
    // Only a listening server gets a stop pipe; a refusing one never runs a thread, so its pipe
    // ends stay at -1 and the destructor skips them.
    if (listening && ::pipe2(mStopPipe, O_CLOEXEC) != 0) {
        ::close(mListener);
        throw std::runtime_error("loopback server: no pipe");
    }
}

LoopbackServer::~LoopbackServer() {
    stop();
    // Descriptors still at -1, never opened or dropped by goAway, are skipped.
    for (int fd : {mListener, mStopPipe[0], mStopPipe[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

LoopbackServer::LoopbackServer(const std::string& host, uint16_t port) : mPort(port) {
    in_addr address{};
    in6_addr address6{};
    bool bound = false;
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1 &&
        (ntohl(address.s_addr) >> 24) == 0x7F) {
        bound = tryBind(ntohl(address.s_addr), true);
    } else if (::inet_pton(AF_INET6, host.c_str(), &address6) == 1 &&
               IN6_IS_ADDR_LOOPBACK(&address6)) {
        bound = tryBindIpv6Loopback();
    } else {
        throw std::runtime_error("loopback server: not a loopback address: " + host);
    }
    if (!bound) {
        throw std::runtime_error("loopback server: " + host + ":" + std::to_string(port) +
                                 " is taken");
    }
    if (::pipe2(mStopPipe, O_CLOEXEC) != 0) {
        ::close(mListener);
        throw std::runtime_error("loopback server: no pipe");
    }
}

bool LoopbackServer::ipv6LoopbackAvailable() {
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // The zeroed port lets the system choose one, so the probe fails only when ::1 itself cannot
    // be bound; the socket is closed right away.
    bool available = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return available;
}

bool LoopbackServer::tryBindIpv6Loopback() {
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("loopback server: no IPv6 socket");
    }
    // IPV6_V6ONLY keeps the socket to ::1 alone, so it does not also claim the IPv4 side of the
    // port.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(mPort);
    address.sin6_addr = in6addr_loopback;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 4) == 0) {
        mListener = fd;
        mHost = "::1";
        takeBoundPort();
        return true;
    }
    ::close(fd);
    return false;
}

void LoopbackServer::takeBoundPort() {
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    // Only when port 0 was asked for: the system's choice is read back so port() and portText()
    // give the real one; a fixed port is kept as given.
    if (mPort == 0 && ::getsockname(mListener, reinterpret_cast<sockaddr*>(&bound), &size) == 0) {
        mPort =
            ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    }
}

void LoopbackServer::bindFirstFree(bool listening) {
    for (int n = FIRST_HOST; n <= LAST_HOST; ++n) {
        if (tryBind(0x7F000000u | static_cast<uint32_t>(n), listening)) {
            return;
        }
    }
    throw std::runtime_error("loopback server: no free loopback address");
}

bool LoopbackServer::tryBind(uint32_t hostOrder, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("loopback server: no socket");
    }
    // Only a listener may share its address with connections still winding down; an
    // address held for refusing shares with nothing.
    int on = 1;
    if (listening) {
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(mPort);
    address.sin_addr.s_addr = htonl(hostOrder);
    // Two listeners may both bind before either listens; the second one's listen fails.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        (!listening || ::listen(fd, 4) == 0)) {
        mListener = fd;
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        mHost = text;
        takeBoundPort();
        return true;
    }
    ::close(fd);
    return false;
}

void LoopbackServer::start() {
    // The thread calls the virtual serve, so this must run only once the subclass is built, which
    // is why the base constructors leave it to the subclass.
    mThread = std::thread([this] { run(); });
}

void LoopbackServer::stop() {
    // Without a running thread (never started, refusing, or already stopped) there is nothing to
    // wake, so a second call returns at once.
    if (!mThread.joinable()) {
        return;
    }
    char stop = 's';
    // The byte is never read back, so the stop pipe stays readable: run's wait and every read in
    // serve see it and end, and so does any later wait.
    if (::write(mStopPipe[1], &stop, 1) != 1) {
        // A fresh pipe always takes one byte.
    }
    // join returns once serve has returned and run's loop has seen the pipe.
    mThread.join();
}

void LoopbackServer::goAway() {
    stop();
    if (mListener < 0) {
        return;
    }
    // The address stays ours: closed, it would go to the next test process that looks for a
    // free one, and that server would answer in this one's place. So the listener first stops
    // sharing its address (no SO_REUSEADDR), then stops listening (shut for reading) while it
    // stays bound; in the other order another listener can slip in between.
    int off = 0;
    // If either step fails the listener is closed instead, and the address is given up.
    if (::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &off, sizeof off) != 0 ||
        ::shutdown(mListener, SHUT_RD) != 0) {
        ::close(mListener);
        mListener = -1;
    }
}

void LoopbackServer::run() {
    // Signals belong to the code under test (the USB lock waits under SIGALRM).
    sigset_t all;
    sigfillset(&all);
    // With every signal blocked in this thread, the kernel delivers process signals to the other
    // threads.
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    // The loop ends when the stop pipe becomes readable or poll fails.
    while (waitReadable(mListener) == 1) {
        // Open from before it leaves the listener's queue, so that waitUntilAllServed always
        // sees it in one of the two.
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mConnectionOpen = true;
        }
        int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept, for instance when the client has already gone, clears the flag, wakes
        // the waiters and goes back to waiting.
        if (connection < 0) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mConnectionOpen = false;
            }
            mChanged.notify_all();
            continue;
        }
        // TCP_NODELAY sends small replies and split pieces at once instead of holding them back to
        // join them.
        int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        unsigned index;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Indexes count accepted connections from 0 in order; the count is raised before
            // serve, so connectionCount includes the connection being served.
            index = mConnections++;
        }
        mChanged.notify_all();
        serve(connection, index);
        ::close(connection);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mConnectionOpen = false;
        }
        mChanged.notify_all();
    }
}

int LoopbackServer::waitReadable(int fd) {
    for (;;) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Any poll failure other than an interrupted call ends the wait.
            return -1;
        }
        // The stop pipe is checked before the fd, so a stop is seen even while data keeps
        // arriving.
        if (entries[1].revents != 0) {
            return 0;
        }
        return 1;
    }
}

ssize_t LoopbackServer::readSome(int fd, uint8_t* data, size_t length) {
    for (;;) {
        if (waitReadable(fd) != 1) {
            return -1;
        }
        // recv gives 0 when the peer has closed; -1 comes from a stop, a failed poll or a failed
        // recv.
        ssize_t n = ::recv(fd, data, length, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n;
    }
}

bool LoopbackServer::readExact(int fd, uint8_t* data, size_t length) {
    size_t got = 0;
    while (got < length) {
        ssize_t n = readSome(fd, data + got, length - got);
        // Both a peer close (0) and a stop or error (-1) end it as a failure, even with some bytes
        // already stored in data.
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

bool LoopbackServer::waitForPeerToGo(int fd) {
    uint8_t discard[256];
    // Reads and throws away until the peer closes, a read fails or the server stops; the result is
    // true in every case.
    while (readSome(fd, discard, sizeof discard) > 0) {
    }
    return true;
}

bool LoopbackServer::sendAll(int fd, const uint8_t* data, size_t length) {
    size_t done = 0;
    while (done < length) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
        ssize_t n = ::send(fd, data + done, length - done, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

unsigned LoopbackServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnections;
}

bool LoopbackServer::waitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    // Returns false when limit passes with a connection still open.
    return mChanged.wait_for(lock, limit, [&] { return !mConnectionOpen; });
}

bool LoopbackServer::waitUntilAllServed(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] {
        // A zero-timeout poll on the listener reports it readable while a connection waits
        // unaccepted in its queue; since run sets mConnectionOpen before accepting, each
        // connection is caught by one of the two tests.
        pollfd waiting{mListener, POLLIN, 0};
        return !mConnectionOpen && ::poll(&waiting, 1, 0) == 0;
    });
}
