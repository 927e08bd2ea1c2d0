// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"

// One action of the simulated printer in answer to one request frame it received.
struct SimReply {
    enum class Kind { Send, Stall, Close, HangUpMidFrame };

    Kind kind = Kind::Send;
    std::vector<uint8_t> bytes;
    // Sizes of the separate writes the bytes go out in; whatever is left goes in one last write.
    std::vector<size_t> pieces;
    // What the simulator does once the bytes are out.
    enum class After { Continue, Close, Reset, Stall };
    After after = After::Continue;

    // A reply frame: four big-endian words (1, 0, status, length) and the data.
    static SimReply frame(uint32_t status, const std::vector<uint8_t>& data);
    static SimReply text(const std::string& data);
    // A frame whose length word says something other than the data's size.
    static SimReply frameAnnouncing(uint32_t status, uint32_t announcedLength,
                                    const std::vector<uint8_t>& data);
    // Bytes as they are, framing or not.
    static SimReply raw(const std::vector<uint8_t>& bytes);
    // Answers nothing and holds the connection until the peer goes.
    static SimReply stall();
    // Drops the connection without answering.
    static SimReply close();
    // Takes only the header of the frame, then closes its end and resets the connection while
    // the rest of the frame is still coming (a peer that stops reading and goes away).
    static SimReply hangUpMidFrame();

    SimReply& splitInto(std::vector<size_t> sizes);
    SimReply& thenClose();
    // Drops the connection with a reset (no orderly close).
    SimReply& thenReset();
    // Holds the connection without another byte until the peer goes.
    SimReply& thenStall();
};

// One request frame as the simulator received it.
struct ReceivedPacket {
    unsigned connection = 0; // index of the connection it came on, from 0
    std::vector<uint8_t> bytes;

    uint32_t word(unsigned index) const; // header word, big-endian
    uint32_t operation() const { return word(1); }
    uint32_t capacity() const { return word(2); }
    std::vector<uint8_t> payload() const;
};

// A printer's query service on TCP for tests, on a loopback address of its own (see
// LoopbackServer): answers each request frame from a script and records every frame it received.
class PrinterSimulator : public LoopbackServer {
public:
    using Responder = std::function<SimReply(const ReceivedPacket&)>;
    static constexpr uint16_t QUERY_PORT = 5402;

    explicit PrinterSimulator(uint16_t port = QUERY_PORT);
    // On the given loopback address (127.0.0.1, ::1: where a host name points) only; port 0:
    // one the system picks. Throws when it is taken.
    PrinterSimulator(const std::string& host, uint16_t port);
    ~PrinterSimulator() override;

    // On an address that other test processes may want at the same time (127.0.0.1:5402, the
    // query port of "localhost"): waits while another holds it, up to a limit, then throws.
    static std::unique_ptr<PrinterSimulator> sharedAddress(const std::string& host,
                                                           uint16_t port = QUERY_PORT);

    // An address of its own where nothing listens: connections to it are refused.
    static std::unique_ptr<PrinterSimulator> refusing(uint16_t port = QUERY_PORT);

    // Answers the next request that the script has not answered yet.
    void script(SimReply reply);
    // One whole query exchange: an empty acknowledgement of the command, then the answer.
    void scriptAnswer(const std::vector<uint8_t>& answer);
    void scriptAnswer(const std::string& answer);
    // Answers requests once the script is used up; without one the connection is dropped.
    void setResponder(Responder responder);

    // What the printer does with the connection once it has sent an answer (its reply to a
    // fetch request), from now on.
    enum class AfterAnswer {
        Keep,           // serves the next request on it
        Close,          // closes its end in order
        Reset,          // resets it
        SendOneByteMore // sends one byte beyond the length its reply announces, and keeps it
    };
    void setAfterAnswer(AfterAnswer habit);
    static constexpr AfterAnswer EVERY_AFTER_ANSWER[] = {
        AfterAnswer::Keep, AfterAnswer::Close, AfterAnswer::Reset, AfterAnswer::SendOneByteMore};
    // A responder for whole query exchanges: each command is acknowledged with an empty frame,
    // and the fetch that follows gets what the answerer makes of that command's query packet.
    using QueryAnswerer = std::function<SimReply(const std::vector<uint8_t>& query)>;
    void answerQueries(QueryAnswerer answerer);

    std::vector<ReceivedPacket> received() const;
    // The query packets that the command requests carried, in order.
    std::vector<std::vector<uint8_t>> queries() const;
    bool waitForPackets(size_t count,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    struct Refusing {};
    PrinterSimulator(uint16_t port, Refusing);

    void serve(int connection, unsigned index) override;
    // Takes the next scripted reply when it hangs up in the middle of a frame.
    bool takeHangUpMidFrame();
    bool sendReply(int fd, const SimReply& reply);
    SimReply nextReply(const ReceivedPacket& packet);
    void record(const ReceivedPacket& packet);

    // A fetch's reply as the printer's habit makes it.
    SimReply withHabit(const ReceivedPacket& packet, SimReply reply) const;

    std::deque<SimReply> mScript;
    Responder mResponder;
    AfterAnswer mAfterAnswer = AfterAnswer::Keep;
    std::vector<ReceivedPacket> mReceived;
};
