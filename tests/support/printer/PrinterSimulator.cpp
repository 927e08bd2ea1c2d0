#include "PrinterSimulator.h"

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

constexpr size_t HEADER_SIZE = 16;
constexpr size_t LARGEST_PAYLOAD = 1 << 20;
constexpr int FIRST_HOST = 2;
constexpr int LAST_HOST = 254;
constexpr auto PAUSE_BETWEEN_PIECES = std::chrono::milliseconds(20);

void putWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

} // namespace

SimReply SimReply::frame(uint32_t status, const std::vector<uint8_t>& data) {
    return frameAnnouncing(status, static_cast<uint32_t>(data.size()), data);
}

SimReply SimReply::text(const std::string& data) {
    return frame(0, std::vector<uint8_t>(data.begin(), data.end()));
}

SimReply SimReply::frameAnnouncing(uint32_t status, uint32_t announcedLength,
                                   const std::vector<uint8_t>& data) {
    SimReply reply;
    putWord(reply.bytes, 1);
    putWord(reply.bytes, 0);
    putWord(reply.bytes, status);
    putWord(reply.bytes, announcedLength);
    reply.bytes.insert(reply.bytes.end(), data.begin(), data.end());
    return reply;
}

SimReply SimReply::raw(const std::vector<uint8_t>& bytes) {
    SimReply reply;
    reply.bytes = bytes;
    return reply;
}

SimReply SimReply::stall() {
    SimReply reply;
    reply.kind = Kind::Stall;
    return reply;
}

SimReply SimReply::close() {
    SimReply reply;
    reply.kind = Kind::Close;
    return reply;
}

SimReply& SimReply::splitInto(std::vector<size_t> sizes) {
    pieces = std::move(sizes);
    return *this;
}

SimReply& SimReply::thenClose() {
    after = After::Close;
    return *this;
}

SimReply& SimReply::thenReset() {
    after = After::Reset;
    return *this;
}

SimReply& SimReply::thenStall() {
    after = After::Stall;
    return *this;
}

uint32_t ReceivedPacket::word(unsigned index) const {
    size_t at = static_cast<size_t>(index) * 4;
    if (at + 4 > bytes.size()) {
        return 0;
    }
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

std::vector<uint8_t> ReceivedPacket::payload() const {
    if (bytes.size() <= HEADER_SIZE) {
        return {};
    }
    return std::vector<uint8_t>(bytes.begin() + HEADER_SIZE, bytes.end());
}

PrinterSimulator::PrinterSimulator(uint16_t port) : mPort(port) {
    bindFirstFree(true);
    if (::pipe2(mStopPipe, O_CLOEXEC) != 0) {
        ::close(mListener);
        throw std::runtime_error("printer simulator: no pipe");
    }
    mThread = std::thread([this] { run(); });
}

PrinterSimulator::PrinterSimulator(uint16_t port, Refusing) : mPort(port) {
    // Without SO_REUSEADDR no listening simulator can share the address.
    bindFirstFree(false);
}

std::unique_ptr<PrinterSimulator> PrinterSimulator::refusing(uint16_t port) {
    return std::unique_ptr<PrinterSimulator>(new PrinterSimulator(port, Refusing{}));
}

PrinterSimulator::~PrinterSimulator() {
    if (mThread.joinable()) {
        char stop = 's';
        if (::write(mStopPipe[1], &stop, 1) != 1) {
            // The pipe cannot be full; the thread ends either way when the pipe closes.
        }
        mThread.join();
    }
    for (int fd : {mListener, mStopPipe[0], mStopPipe[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void PrinterSimulator::bindFirstFree(bool listening) {
    for (int n = FIRST_HOST; n <= LAST_HOST; ++n) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            throw std::runtime_error("printer simulator: no socket");
        }
        int on = 1;
        // Only a listener may share its address with connections still winding down; an
        // address held for refusing shares with nothing.
        if (listening) {
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(mPort);
        address.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(n));
        // Two listeners may both bind before either listens; the second one's listen fails.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            (!listening || ::listen(fd, 4) == 0)) {
            mListener = fd;
            mHost = "127.0.0." + std::to_string(n);
            return;
        }
        ::close(fd);
    }
    throw std::runtime_error("printer simulator: no free loopback address");
}

void PrinterSimulator::run() {
    // Signals belong to the code under test (the USB lock waits under SIGALRM).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    for (;;) {
        pollfd entries[2] = {{mListener, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (entries[1].revents != 0) {
            return;
        }
        int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        unsigned index;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            index = mConnections++;
            mConnectionOpen = true;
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

void PrinterSimulator::serve(int connection, unsigned index) {
    for (;;) {
        ReceivedPacket packet;
        packet.connection = index;
        packet.bytes.resize(HEADER_SIZE);
        if (!readExact(connection, packet.bytes.data(), HEADER_SIZE)) {
            return;
        }
        size_t length = packet.word(3);
        if (length > LARGEST_PAYLOAD) {
            return;
        }
        packet.bytes.resize(HEADER_SIZE + length);
        if (!readExact(connection, packet.bytes.data() + HEADER_SIZE, length)) {
            return;
        }
        SimReply reply = nextReply(packet);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReceived.push_back(packet);
        }
        mChanged.notify_all();

        switch (reply.kind) {
        case SimReply::Kind::Close:
            return;
        case SimReply::Kind::Stall:
            waitForPeerToGo(connection);
            return;
        case SimReply::Kind::Send:
            if (!sendReply(connection, reply)) {
                return;
            }
            if (reply.after == SimReply::After::Reset) {
                linger abort{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                return;
            }
            if (reply.after == SimReply::After::Stall) {
                waitForPeerToGo(connection);
                return;
            }
            if (reply.after == SimReply::After::Close) {
                return;
            }
            break;
        }
    }
}

SimReply PrinterSimulator::nextReply(const ReceivedPacket& packet) {
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mScript.empty()) {
            SimReply reply = std::move(mScript.front());
            mScript.pop_front();
            return reply;
        }
        responder = mResponder;
    }
    return responder ? responder(packet) : SimReply::close();
}

bool PrinterSimulator::readExact(int fd, uint8_t* data, size_t length) {
    size_t got = 0;
    while (got < length) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (entries[1].revents != 0) {
            return false;
        }
        ssize_t n = ::recv(fd, data + got, length - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

bool PrinterSimulator::waitForPeerToGo(int fd) {
    uint8_t discard[256];
    for (;;) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR) {
            return false;
        }
        if (entries[1].revents != 0) {
            return false;
        }
        if (entries[0].revents != 0 && ::recv(fd, discard, sizeof discard, 0) <= 0) {
            return true;
        }
    }
}

bool PrinterSimulator::sendReply(int fd, const SimReply& reply) {
    size_t sent = 0;
    size_t piece = 0;
    while (sent < reply.bytes.size()) {
        size_t size = reply.bytes.size() - sent;
        if (piece < reply.pieces.size()) {
            size = std::min(size, reply.pieces[piece]);
        }
        if (piece > 0) {
            std::this_thread::sleep_for(PAUSE_BETWEEN_PIECES);
        }
        ++piece;
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::send(fd, reply.bytes.data() + sent + done, size - done, MSG_NOSIGNAL);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += static_cast<size_t>(n);
        }
        sent += size;
    }
    return true;
}

void PrinterSimulator::script(SimReply reply) {
    std::lock_guard<std::mutex> lock(mMutex);
    mScript.push_back(std::move(reply));
}

void PrinterSimulator::scriptAnswer(const std::vector<uint8_t>& answer) {
    script(SimReply::frame(0, {}));
    script(SimReply::frame(0, answer));
}

void PrinterSimulator::scriptAnswer(const std::string& answer) {
    scriptAnswer(std::vector<uint8_t>(answer.begin(), answer.end()));
}

void PrinterSimulator::setResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(mMutex);
    mResponder = std::move(responder);
}

std::vector<ReceivedPacket> PrinterSimulator::received() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

unsigned PrinterSimulator::connectionCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnections;
}

bool PrinterSimulator::waitForPackets(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return mReceived.size() >= count; });
}

bool PrinterSimulator::waitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return !mConnectionOpen; });
}
