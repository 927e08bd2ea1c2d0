// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

// A TCP server for tests on a loopback address of its own: 127.0.0.N, the first N from 2 up
// whose port is free, so that test processes running side by side never share one. Serves one
// connection at a time on its own thread; subclasses say how.
class LoopbackServer {
public:
    virtual ~LoopbackServer();

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    const std::string& host() const { return mHost; }
    uint16_t port() const { return mPort; }
    std::string portText() const { return std::to_string(mPort); }

    unsigned connectionCount() const;
    // Waits until the current connection, if any, has ended.
    bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Waits until every connection made so far has been served to its end, those still waiting
    // to be taken (even when their client has gone) included.
    bool waitUntilAllServed(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // The server goes away for good: the open connection is dropped and new ones are refused.
    void goAway();

    // Whether this machine has the IPv6 loopback address.
    static bool ipv6LoopbackAvailable();

protected:
    // listening false: the address is only held, and connections to it are refused.
    LoopbackServer(uint16_t port, bool listening);
    // Listens on the given loopback address only (to sit beside another server of one device,
    // or where a host name points: 127.0.0.1, ::1); throws when it is taken. Port 0: one the
    // system picks.
    LoopbackServer(const std::string& host, uint16_t port);

    // Starts serving; called by the subclass once it is fully built.
    void start();
    // Stops serving; called by the subclass's destructor before its members go.
    void stop();

    virtual void serve(int connection, unsigned index) = 0;

    // Reading ends (false / <= 0) when the peer closes or the server stops.
    bool readExact(int fd, uint8_t* data, size_t length);
    ssize_t readSome(int fd, uint8_t* data, size_t length);
    bool waitForPeerToGo(int fd);
    static bool sendAll(int fd, const uint8_t* data, size_t length);

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;

private:
    void bindFirstFree(bool listening);
    bool tryBind(uint32_t address, bool listening);
    bool tryBindIpv6Loopback();
    // With port 0, the one the system gave.
    void takeBoundPort();
    void run();
    // 1 readable, 0 stopped, -1 failed.
    int waitReadable(int fd);

    uint16_t mPort;
    std::string mHost;
    int mListener = -1;
    int mStopPipe[2] = {-1, -1};
    std::thread mThread;
    unsigned mConnections = 0;
    bool mConnectionOpen = false;
};
