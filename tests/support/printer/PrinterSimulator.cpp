// SPDX-License-Identifier: Apache-2.0
#include "PrinterSimulator.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Every packet and framed reply starts with four 32-bit big-endian words; the fourth is the length
// of the payload that follows.
constexpr size_t HEADER_SIZE = 16;
constexpr uint32_t OP_SEND_COMMAND = 0x220038;
// An announced payload above 1 MiB ends the connection without the packet being read or recorded.
constexpr size_t LARGEST_PAYLOAD = 1 << 20;
// Gap between the pieces of a split reply, so that the peer gets them as separate reads.
constexpr auto PAUSE_BETWEEN_PIECES = std::chrono::milliseconds(20);

// Big-endian: 0x220038 goes out as 00 22 00 38.
void putWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The connection is reset, not closed in order, when the descriptor is closed.
void resetOnClose(int fd) {
    // SO_LINGER on with a zero time makes close throw away unsent data and send a reset.
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

} // namespace

SimReply SimReply::frame(uint32_t status, const std::vector<uint8_t>& data) {
    // Announces exactly the data's size; frame(0, {}) is the 16-byte header alone, with length 0.
    return frameAnnouncing(status, static_cast<uint32_t>(data.size()), data);
}

SimReply SimReply::text(const std::string& data) {
    return frame(0, std::vector<uint8_t>(data.begin(), data.end()));
}

SimReply SimReply::frameAnnouncing(uint32_t status, uint32_t announcedLength,
                                   const std::vector<uint8_t>& data) {
    // Header words 1, 0, status and the announced length, then the data; the announced length may
    // differ from the data's size, for replies that claim more or less than they carry.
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
    // No header is added: the bytes go out exactly as given.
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

SimReply SimReply::hangUpMidFrame() {
    SimReply reply;
    reply.kind = Kind::HangUpMidFrame;
    return reply;
}

SimReply& SimReply::splitInto(std::vector<size_t> sizes) {
    // Sizes of the first pieces, in order; whatever remains after the listed pieces goes out as
    // one last piece. Returns the reply for chaining, as the then* setters do.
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
    // A word beyond the received bytes reads as 0, as word(4) does on a 16-byte header-only
    // packet.
    if (at + 4 > bytes.size()) {
        return 0;
    }
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

std::vector<uint8_t> ReceivedPacket::payload() const {
    // Packets of 16 bytes or fewer have an empty payload.
    if (bytes.size() <= HEADER_SIZE) {
        return {};
    }
    return std::vector<uint8_t>(bytes.begin() + HEADER_SIZE, bytes.end());
}

// Called in the body, so it runs after this class's members exist, which the serving thread reads.
PrinterSimulator::PrinterSimulator(uint16_t port) : LoopbackServer(port, true) {
    start();
}

PrinterSimulator::PrinterSimulator(const std::string& host, uint16_t port)
    : LoopbackServer(host, port) {
    start();
}

std::unique_ptr<PrinterSimulator> PrinterSimulator::sharedAddress(const std::string& host,
                                                                  uint16_t port) {
    // Tests hold such an address for well under a second.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Every runtime_error from the constructor is retried every 20 ms, a host that is not a
    // loopback address included, until 60 seconds have passed; then the last one is rethrown.
    for (;;) {
        try {
            return std::make_unique<PrinterSimulator>(host, port);
        } catch (const std::runtime_error&) {
            if (std::chrono::steady_clock::now() >= limit) {
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

// No start: no thread serves, and the socket is bound without listening, so connections are
// refused.
PrinterSimulator::PrinterSimulator(uint16_t port, Refusing) : LoopbackServer(port, false) {}

PrinterSimulator::~PrinterSimulator() {
    // Stops the serving thread while the script, responder and received packets it uses still
    // exist.
    stop();
}

std::unique_ptr<PrinterSimulator> PrinterSimulator::refusing(uint16_t port) {
    // new rather than make_unique, because this constructor is private.
    return std::unique_ptr<PrinterSimulator>(new PrinterSimulator(port, Refusing{}));
}

void PrinterSimulator::serve(int connection, unsigned index) {
    for (;;) {
        ReceivedPacket packet;
        packet.connection = index;
        // The header comes first because its fourth word gives the payload length.
        packet.bytes.resize(HEADER_SIZE);
        if (!readExact(connection, packet.bytes.data(), HEADER_SIZE)) {
            return;
        }
        // A scripted hang-up is taken right after the header, before any payload is read, so the
        // packet is recorded with its 16 header bytes only.
        if (takeHangUpMidFrame()) {
            record(packet);
            // The peer sees the end of the stream first and then the reset, as when a printer
            // stops reading and goes away.
            ::shutdown(connection, SHUT_WR);
            // After SHUT_WR, the close done by run resets the connection.
            resetOnClose(connection);
            return;
        }
        // A length word of 32 means 48 bytes are read in all.
        size_t length = packet.word(3);
        if (length > LARGEST_PAYLOAD) {
            return;
        }
        packet.bytes.resize(HEADER_SIZE + length);
        if (!readExact(connection, packet.bytes.data() + HEADER_SIZE, length)) {
            return;
        }
        // The reply is chosen, and a script entry used up, before the packet is recorded, so a
        // test woken by waitForPackets finds that entry already gone.
        SimReply reply = withHabit(packet, nextReply(packet));
        record(packet);

        switch (reply.kind) {
        // Returning lets run close the connection in order.
        case SimReply::Kind::Close:
        case SimReply::Kind::HangUpMidFrame: // taken at the header; here only when unscripted
            return;
        case SimReply::Kind::Stall:
            // No answer: the connection is held until the peer gives up or the server stops.
            waitForPeerToGo(connection);
            return;
        case SimReply::Kind::Send:
            if (!sendReply(connection, reply)) {
                return;
            }
            // The linger setting turns run's close into a reset.
            if (reply.after == SimReply::After::Reset) {
                resetOnClose(connection);
                return;
            }
            if (reply.after == SimReply::After::Stall) {
                waitForPeerToGo(connection);
                return;
            }
            if (reply.after == SimReply::After::Close) {
                return;
            }
            // After::Continue keeps the connection open for the next packet.
            break;
        }
    }
}

void PrinterSimulator::record(const ReceivedPacket& packet) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReceived.push_back(packet);
    }
    // Wakes waitForPackets.
    mChanged.notify_all();
}

bool PrinterSimulator::takeHangUpMidFrame() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Any other entry at the front stays for nextReply.
    if (mScript.empty() || mScript.front().kind != SimReply::Kind::HangUpMidFrame) {
        return false;
    }
    mScript.pop_front();
    return true;
}

SimReply PrinterSimulator::nextReply(const ReceivedPacket& packet) {
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mScript.empty()) {
            // Script entries are used once each, in the order given, before the responder is
            // asked.
            SimReply reply = std::move(mScript.front());
            mScript.pop_front();
            return reply;
        }
        // The responder is copied and called after the lock is released, so it may itself call
        // methods that take mMutex, such as received.
        responder = mResponder;
    }
    // With neither a script entry nor a responder, the connection is closed.
    return responder ? responder(packet) : SimReply::close();
}

bool PrinterSimulator::sendReply(int fd, const SimReply& reply) {
    size_t sent = 0;
    size_t piece = 0;
    while (sent < reply.bytes.size()) {
        size_t size = reply.bytes.size() - sent;
        // 40 bytes with pieces {10, 5} go out as 10, pause, 5, pause, 25.
        if (piece < reply.pieces.size()) {
            size = std::min(size, reply.pieces[piece]);
        }
        // There is no pause before the first piece.
        if (piece > 0) {
            std::this_thread::sleep_for(PAUSE_BETWEEN_PIECES);
        }
        ++piece;
        if (!sendAll(fd, reply.bytes.data() + sent, size)) {
            return false;
        }
        sent += size;
    }
    return true;
}

void PrinterSimulator::setAfterAnswer(AfterAnswer habit) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAfterAnswer = habit;
}

SimReply PrinterSimulator::withHabit(const ReceivedPacket& packet, SimReply reply) const {
    AfterAnswer habit;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        habit = mAfterAnswer;
    }
    // The habit changes only Send replies that would continue, and never the answer to a
    // send-command packet; a scripted thenClose, thenReset or thenStall takes precedence over it.
    if (packet.operation() == OP_SEND_COMMAND || reply.kind != SimReply::Kind::Send ||
        reply.after != SimReply::After::Continue) {
        return reply;
    }
    switch (habit) {
    case AfterAnswer::Keep:
        break;
    case AfterAnswer::Close:
        reply.thenClose();
        break;
    case AfterAnswer::Reset:
        reply.thenReset();
        break;
    case AfterAnswer::SendOneByteMore:
        // In the same write as the reply: the byte is there as soon as the answer is.
        reply.bytes.push_back(0);
        break;
    }
    return reply;
}

void PrinterSimulator::script(SimReply reply) {
    std::lock_guard<std::mutex> lock(mMutex);
    mScript.push_back(std::move(reply));
}

void PrinterSimulator::scriptAnswer(const std::vector<uint8_t>& answer) {
    // Two replies: an empty frame for the command packet, then the answer frame for the packet
    // after it.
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

void PrinterSimulator::answerQueries(QueryAnswerer answerer) {
    // Only the serving thread calls the responder, so the last query needs no lock of its own.
    auto lastQuery = std::make_shared<std::vector<uint8_t>>();
    setResponder([answerer = std::move(answerer), lastQuery](const ReceivedPacket& packet) {
        // A command packet replaces the stored payload and gets an empty frame; any other packet
        // is answered from the last payload, which is empty before the first command.
        if (packet.operation() == OP_SEND_COMMAND) {
            *lastQuery = packet.payload();
            return SimReply::frame(0, {});
        }
        return answerer(*lastQuery);
    });
}

std::vector<ReceivedPacket> PrinterSimulator::received() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // A copy, so the caller reads it without holding the lock.
    return mReceived;
}

std::vector<std::vector<uint8_t>> PrinterSimulator::queries() const {
    std::vector<std::vector<uint8_t>> commands;
    // Payloads of command packets in arrival order, across all connections.
    for (const ReceivedPacket& packet : received()) {
        if (packet.operation() == OP_SEND_COMMAND) {
            commands.push_back(packet.payload());
        }
    }
    return commands;
}

bool PrinterSimulator::waitForPackets(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    // Returns false when fewer than count packets arrive within limit; a packet cut off at a
    // scripted hang-up counts too.
    return mChanged.wait_for(lock, limit, [&] { return mReceived.size() >= count; });
}
