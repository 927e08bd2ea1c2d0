#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One action of the simulated printer in answer to one request frame it received.
struct SimReply {
    enum class Kind { Send, Stall, Close };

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

// A printer's query service on TCP for tests: listens on a loopback address of its own
// (127.0.0.N, the first N from 2 up that is free, so that tests can run side by side), answers
// each request frame from a script, and records every frame it received. Only loopback
// addresses are ever used.
class PrinterSimulator {
public:
    using Responder = std::function<SimReply(const ReceivedPacket&)>;
    static constexpr uint16_t QUERY_PORT = 5402;

    explicit PrinterSimulator(uint16_t port = QUERY_PORT);
    ~PrinterSimulator();

    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    // An address of its own where nothing listens: connections to it are refused.
    static std::unique_ptr<PrinterSimulator> refusing(uint16_t port = QUERY_PORT);

    const std::string& host() const { return mHost; }
    uint16_t port() const { return mPort; }
    std::string portText() const { return std::to_string(mPort); }

    // Answers the next request that the script has not answered yet.
    void script(SimReply reply);
    // One whole query exchange: an empty acknowledgement of the command, then the answer.
    void scriptAnswer(const std::vector<uint8_t>& answer);
    void scriptAnswer(const std::string& answer);
    // Answers requests once the script is used up; without one the connection is dropped.
    void setResponder(Responder responder);

    std::vector<ReceivedPacket> received() const;
    unsigned connectionCount() const;
    bool waitForPackets(size_t count,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Waits until the current connection, if any, has ended.
    bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    struct Refusing {};
    PrinterSimulator(uint16_t port, Refusing);

    void bindFirstFree(bool listening);
    void run();
    void serve(int connection, unsigned index);
    bool readExact(int fd, uint8_t* data, size_t length);
    bool waitForPeerToGo(int fd);
    bool sendReply(int fd, const SimReply& reply);
    SimReply nextReply(const ReceivedPacket& packet);

    uint16_t mPort;
    std::string mHost;
    int mListener = -1;
    int mStopPipe[2] = {-1, -1};
    std::thread mThread;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::deque<SimReply> mScript;
    Responder mResponder;
    std::vector<ReceivedPacket> mReceived;
    unsigned mConnections = 0;
    bool mConnectionOpen = false;
};
