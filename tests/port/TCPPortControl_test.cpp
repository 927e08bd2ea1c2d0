// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PortTestSupport.h"
#include "PrinterSimulator.h"
#include "StderrCapture.h"
#include "TCPPortControl.h"
#include "TcpAddress.h"

namespace {

constexpr unsigned TIMEOUT = 1;
constexpr unsigned RETRIES = 2;
constexpr unsigned CAPACITY = 1024;

class TcpPortTest : public ::testing::Test {
protected:
    PrinterSimulator printer;
    TCPPortControl port{printer.host().c_str(), printer.portText().c_str(), TIMEOUT, RETRIES};
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[CAPACITY] = {};
    unsigned replyLength = CAPACITY;

    bool exchange() { return port.SendRecvData(command.data(), 43, reply, &replyLength); }
    int exchangeError() {
        return portErrorOf([&] { exchange(); });
    }
    std::string replyText() const {
        return std::string(reinterpret_cast<const char*>(reply), replyLength);
    }
};

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(TcpRequestHeader, WritesFourBigEndianWords) {
    unsigned char out[16];
    EXPECT_EQ(16, TCPPortControl::__MplxFormRequestHdr(out, 1, 0x220038, 0x01020304, 0xA0B0C0D0));
    const unsigned char expected[16] = {0, 0, 0, 1, 0,    0x22, 0,    0x38,
                                        1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0};
    EXPECT_EQ(0, memcmp(expected, out, 16));
}

TEST_F(TcpPortTest, SendsTheCommandFrameThenTheFetchFrameByteForByte) {
    printer.scriptAnswer("CMD_SUCCESSFUL");
    ASSERT_TRUE(exchange());
    auto packets = printer.received();
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(requestFrame(0x220038, CAPACITY, command), packets[0].bytes);
    EXPECT_EQ(requestFrame(0x22003C, CAPACITY, {0, 0, 0}), packets[1].bytes);
    EXPECT_EQ(packets[0].connection, packets[1].connection);
}

TEST_F(TcpPortTest, AQueryGetsThePrintersAnswerNotItsAcknowledgement) {
    printer.script(SimReply::text("ACK"));
    printer.script(SimReply::text("MEM:1 ERR:0,0,0,32;"));
    EXPECT_TRUE(exchange());
    EXPECT_EQ("MEM:1 ERR:0,0,0,32;", replyText());
    EXPECT_TRUE(port.isPortOpen());
}

TEST_F(TcpPortTest, TheConnectionServesFurtherQueries) {
    printer.scriptAnswer("first");
    printer.scriptAnswer("second");
    ASSERT_TRUE(exchange());
    replyLength = CAPACITY;
    ASSERT_TRUE(exchange());
    EXPECT_EQ("second", replyText());
    EXPECT_EQ(1u, printer.connectionCount());
}

TEST_F(TcpPortTest, AnEmptyAnswerGivesLengthZero) {
    printer.script(SimReply::frame(0, {}));
    printer.script(SimReply::frame(0, {}));
    EXPECT_TRUE(exchange());
    EXPECT_EQ(0u, replyLength);
}

TEST_F(TcpPortTest, RepliesSplitAcrossSegmentsAreReassembled) {
    const std::string answer = "CMD_SUCCESSFUL Ribbon Info:a,b,c,7,d";
    const std::vector<std::vector<size_t>> splits = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // header byte by byte
        {10},                                             // header in two pieces
        {16},                                             // header, then the data
        {20, 3},                                          // data in pieces
        {17, 1, 1, 1},
    };
    for (const auto& split : splits) {
        printer.script(SimReply::frame(0, {}).splitInto(split));
        SimReply answerReply = SimReply::text(answer);
        printer.script(answerReply.splitInto(split));
        replyLength = CAPACITY;
        ASSERT_TRUE(exchange()) << "split of " << split.size() << " pieces";
        EXPECT_EQ(answer, replyText());
    }
}

TEST_F(TcpPortTest, ASilentPrinterFailsTheExchangeAfterTheTimeout) {
    printer.script(SimReply::frame(0, {}));
    printer.script(SimReply::stall());
    StderrCapture capture;
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
    // Silence is no socket error: nothing is written.
    EXPECT_EQ("", capture.text());
    EXPECT_FALSE(port.isPortOpen());
}

TEST_F(TcpPortTest, APrinterThatStallsInTheMiddleOfAReplyFailsToo) {
    printer.script(SimReply::frame(0, {}));
    SimReply partial = SimReply::text("CMD_SUCCESSFUL");
    partial.bytes.resize(20);
    printer.script(partial.thenStall());
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
}

TEST_F(TcpPortTest, AReplyLargerThanTheBufferFails) {
    printer.script(SimReply::frame(0, {}));
    printer.script(SimReply::frame(0, std::vector<uint8_t>(2000, 'x')));
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
    EXPECT_FALSE(port.isPortOpen());
}

TEST_F(TcpPortTest, AHeaderAnnouncingMoreThanTheBufferFailsBeforeReadingTheData) {
    printer.script(SimReply::frameAnnouncing(0, 0xFFFFFFFFu, bytesOf("short")));
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
}

TEST_F(TcpPortTest, ANonZeroStatusFails) {
    printer.script(SimReply::frame(0, {}));
    printer.script(SimReply::frame(5, bytesOf("CMD_SUCCESSFUL")));
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
    EXPECT_EQ(0u, capture.text().find("ERROR: Socket recv error: TCPPortControl.cpp, "));
}

TEST_F(TcpPortTest, BadFramingFails) {
    const std::vector<SimReply> badReplies = {
        SimReply::raw(bytesOf("CMD_SUCC")).thenClose(), // short header, then gone
        SimReply::frameAnnouncing(0, 30, bytesOf("ten bytes.")).thenClose(), // short data
        SimReply::close(),                                                   // no reply at all
    };
    for (const SimReply& bad : badReplies) {
        printer.script(bad);
        replyLength = CAPACITY;
        EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
        EXPECT_FALSE(port.isPortOpen());
    }
}

TEST_F(TcpPortTest, AFailedExchangeIsNotRepeated) {
    printer.script(SimReply::close());
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE), exchangeError());
    ASSERT_TRUE(printer.waitUntilIdle());
    EXPECT_EQ(1u, printer.connectionCount());
    EXPECT_EQ(1u, printer.received().size());
}

TEST_F(TcpPortTest, APrinterThatResetsTheConnectionDoesNotEndTheProcess) {
    // The default action, so that a SIGPIPE would end the test program.
    auto previous = std::signal(SIGPIPE, SIG_DFL);
    printer.script(SimReply::frame(0, {}));
    printer.script(SimReply::text("bye").thenReset());
    ASSERT_TRUE(exchange());
    ASSERT_TRUE(printer.waitUntilIdle());
    replyLength = CAPACITY;
    int error = exchangeError();
    EXPECT_TRUE(error == codeOf(ERROR_TCP_SOCKET_SEND) || error == codeOf(ERROR_TCP_SOCKET_RECEIVE))
        << std::hex << error;
    // With the port closed the next exchange connects afresh.
    printer.scriptAnswer("again");
    replyLength = CAPACITY;
    ASSERT_TRUE(exchange());
    EXPECT_EQ("again", replyText());
    std::signal(SIGPIPE, previous);
}

// A printer that closes its end and resets the connection while a large command is still going
// out: the next write would raise SIGPIPE, whose default action ends the process. The exchange
// runs in a child with SIGPIPE at its default action, so that a signal would end the child only;
// it must fail with a send error instead.
TEST_F(TcpPortTest, APrinterThatHangsUpDuringALargeSendDoesNotEndTheProcess) {
    printer.script(SimReply::hangUpMidFrame());
    // Far more than the socket buffers of both ends hold: the send is still going when the
    // printer hangs up at the frame's header.
    std::vector<uint8_t> large(32u << 20, 0x5A);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        std::freopen("/dev/null", "w", stderr); // the socket error line
        const int error = portErrorOf([&] {
            port.SendRecvData(large.data(), static_cast<unsigned>(large.size()), reply,
                              &replyLength);
        });
        ::_exit(error == codeOf(ERROR_TCP_SOCKET_SEND) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(1u, printer.received().size());
    EXPECT_EQ(static_cast<uint32_t>(large.size()), printer.received()[0].word(3));
}

namespace {

// Answers every query with its number ("answer 1", "answer 2", ...).
void answerInTurn(PrinterSimulator& printer) {
    // Only the serving thread answers.
    auto count = std::make_shared<int>(0);
    printer.answerQueries([count](const std::vector<uint8_t>&) {
        return SimReply::text("answer " + std::to_string(++*count));
    });
}

} // namespace

// A connection the printer has closed, reset or put out of step with a byte too many is
// dropped, and the next exchange is made on a new one, without a word on standard error.
TEST_F(TcpPortTest, EveryExchangeIsAnsweredWhateverThePrinterDoesWithTheConnection) {
    for (PrinterSimulator::AfterAnswer habit : PrinterSimulator::EVERY_AFTER_ANSWER) {
        SCOPED_TRACE(static_cast<int>(habit));
        PrinterSimulator habitual;
        habitual.setAfterAnswer(habit);
        answerInTurn(habitual);
        TCPPortControl habitualPort(habitual.host().c_str(), habitual.portText().c_str(), TIMEOUT,
                                    RETRIES);
        StderrCapture capture;
        for (int query = 1; query <= 4; ++query) {
            replyLength = CAPACITY;
            ASSERT_TRUE(habitualPort.SendRecvData(command.data(), 43, reply, &replyLength));
            EXPECT_EQ("answer " + std::to_string(query), replyText());
        }
        EXPECT_EQ("", capture.text());
        const bool kept = habit == PrinterSimulator::AfterAnswer::Keep;
        EXPECT_EQ(kept ? 1u : 4u, habitual.connectionCount());
        EXPECT_EQ(8u, habitual.received().size());
    }
}

// The printer may drop a kept connection just as the next command arrives: the command is
// sent again once, on a new connection.
TEST_F(TcpPortTest, AKeptConnectionThatThePrinterDropsAtTheCommandIsMadeAnew) {
    for (const SimReply& drop : {SimReply::close(), SimReply::hangUpMidFrame()}) {
        PrinterSimulator dropping;
        TCPPortControl keptPort(dropping.host().c_str(), dropping.portText().c_str(), TIMEOUT,
                                RETRIES);
        dropping.scriptAnswer("first");
        dropping.script(drop);
        dropping.scriptAnswer("second");
        replyLength = CAPACITY;
        ASSERT_TRUE(keptPort.SendRecvData(command.data(), 43, reply, &replyLength));
        StderrCapture capture;
        replyLength = CAPACITY;
        ASSERT_EQ(0, portErrorOf(
                         [&] { keptPort.SendRecvData(command.data(), 43, reply, &replyLength); }));
        EXPECT_EQ("second", replyText());
        EXPECT_EQ("", capture.text());
        EXPECT_EQ(2u, dropping.connectionCount());
    }
}

TEST_F(TcpPortTest, AnEmptyCommandIsRefused) {
    EXPECT_EQ(codeOf(ERROR_TCP_INVALID_CMD_LEN),
              portErrorOf([&] { port.SendRecvData(command.data(), 0, reply, &replyLength); }));
    EXPECT_TRUE(printer.received().empty());
}

TEST_F(TcpPortTest, OpenAndCloseCyclesLeaveNoDescriptorBehind) {
    printer.setResponder([](const ReceivedPacket& packet) {
        return packet.operation() == TCPPortControl::OP_SEND_COMMAND ? SimReply::frame(0, {})
                                                                     : SimReply::text("32");
    });
    // One cycle first, so that everything that stays for the process's lifetime is there.
    ASSERT_TRUE(port.OpenPort());
    ASSERT_TRUE(exchange());
    port.ClosePort();
    ASSERT_TRUE(printer.waitUntilIdle());
    int before = openDescriptorCount();
    for (int cycle = 0; cycle < 300; ++cycle) {
        ASSERT_TRUE(port.OpenPort());
        replyLength = CAPACITY;
        ASSERT_TRUE(exchange());
        port.ClosePort();
        ASSERT_FALSE(port.isPortOpen());
    }
    ASSERT_TRUE(printer.waitUntilIdle());
    EXPECT_EQ(before, openDescriptorCount());
    EXPECT_EQ(301u, printer.connectionCount());
}

TEST(TcpPortOpening, ARefusedConnectionFailsEachTimeWithoutLeavingASocket) {
    auto nobody = PrinterSimulator::refusing();
    TCPPortControl port(nobody->host().c_str(), nobody->portText().c_str(), TIMEOUT, RETRIES);
    int before = openDescriptorCount();
    // The transport connects once per call; trying again is the caller's choice.
    for (unsigned attempt = 0; attempt <= RETRIES; ++attempt) {
        EXPECT_EQ(codeOf(ERROR_TCP_CONNECT_FAILED), portErrorOf([&] { port.OpenPort(); }));
        EXPECT_FALSE(port.isPortOpen());
    }
    unsigned char command[43] = {};
    unsigned char reply[16];
    unsigned length = sizeof reply;
    EXPECT_EQ(codeOf(ERROR_TCP_CONNECT_FAILED),
              portErrorOf([&] { port.SendRecvData(command, 43, reply, &length); }));
    EXPECT_EQ(before, openDescriptorCount());
}

namespace {

// The printer's answer to one status query through port, or the port error's text.
std::string answerThrough(TCPPortControl& port, PrinterSimulator& printer) {
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[CAPACITY];
    unsigned length = CAPACITY;
    printer.scriptAnswer("CMD_SUCCESSFUL");
    try {
        port.SendRecvData(command.data(), 43, reply, &length);
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string(reinterpret_cast<char*>(reply), length);
}

} // namespace

TEST(TcpPortOpening, AHostNameIsResolved) {
    PrinterSimulator printer("127.0.0.1", 0);
    TCPPortControl port("localhost", printer.portText().c_str(), TIMEOUT, RETRIES);
    EXPECT_EQ("CMD_SUCCESSFUL", answerThrough(port, printer));
}

TEST(TcpPortOpening, AnIpv6AddressOpensAnIpv6Connection) {
    if (!LoopbackServer::ipv6LoopbackAvailable()) {
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    }
    PrinterSimulator printer("::1", 0);
    TCPPortControl port("::1", printer.portText().c_str(), TIMEOUT, RETRIES);
    EXPECT_EQ("CMD_SUCCESSFUL", answerThrough(port, printer));
}

TEST(TcpPortOpening, AHostThatDoesNotResolveIsNoAddress) {
    // Names under "invalid" never exist: the network is not asked.
    const char* const badHosts[] = {"printer.invalid", "PRINTER.INVALID.", "invalid", ""};
    for (const char* host : badHosts) {
        TCPPortControl port(host, "5402", TIMEOUT, RETRIES);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(codeOf(ERROR_TCP_INVALID_ADDRESS), portErrorOf([&] { port.OpenPort(); })) << host;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    }
    TCPPortControl noPort("127.0.0.1", "port", TIMEOUT, RETRIES);
    EXPECT_EQ(codeOf(ERROR_TCP_INVALID_ADDRESS), portErrorOf([&] { noPort.OpenPort(); }));
}

TEST(TcpPortOpening, EachAddressIsTriedUntilOneTakesTheConnection) {
    auto nobody = PrinterSimulator::refusing();
    PrinterSimulator printer;
    std::vector<TcpAddress> addresses =
        resolveTcpHost(nobody->host(), nobody->portText()).addresses;
    for (const TcpAddress& address : resolveTcpHost(printer.host(), printer.portText()).addresses) {
        addresses.push_back(address);
    }
    ASSERT_EQ(2u, addresses.size());
    TCPPortControl port(addresses, TIMEOUT, RETRIES);
    EXPECT_EQ("CMD_SUCCESSFUL", answerThrough(port, printer));
    TCPPortControl refused(std::vector<TcpAddress>{addresses[0]}, TIMEOUT, RETRIES);
    EXPECT_EQ(codeOf(ERROR_TCP_CONNECT_FAILED), portErrorOf([&] { refused.OpenPort(); }));
}

TEST(TcpPortOpening, ClosingAPortThatWasNeverOpenedDoesNothing) {
    TCPPortControl port("127.0.0.1", "5402", TIMEOUT, RETRIES);
    port.ClosePort();
    EXPECT_FALSE(port.isPortOpen());
}

namespace {

std::atomic<bool> gAlarmed{false};

void noteAlarm(int) {
    gAlarmed = true;
}

} // namespace

TEST(TcpPortOpening, AConnectInterruptedByASignalStillConnects) {
    // A listener whose accept queue is full drops the connection request, so the connect
    // blocks until the request is sent again, and a signal arrives in the meantime.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, ::listen(listener, 0));
    ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size));
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(0, ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address));

    // A handler without SA_RESTART, as the filter's and the fuzzer's signal handlers are.
    struct sigaction alarm = {}, previous = {};
    alarm.sa_handler = noteAlarm;
    ASSERT_EQ(0, ::sigaction(SIGALRM, &alarm, &previous));
    gAlarmed = false;
    itimerval soon = {{0, 0}, {0, 20000}};
    ASSERT_EQ(0, ::setitimer(ITIMER_REAL, &soon, nullptr));
    // Once the signal is in, the queue makes room for the connection.
    std::thread acceptor([&] {
        while (!gAlarmed) {
            std::this_thread::yield();
        }
        ::close(::accept(listener, nullptr, nullptr));
    });

    TCPPortControl port("127.0.0.1", std::to_string(ntohs(address.sin_port)).c_str(), TIMEOUT,
                        RETRIES);
    EXPECT_EQ(0, portErrorOf([&] { port.OpenPort(); }));
    EXPECT_TRUE(port.isPortOpen());
    acceptor.join();
    EXPECT_TRUE(gAlarmed);
    ::sigaction(SIGALRM, &previous, nullptr);
    port.ClosePort();
    ::close(filler);
    ::close(listener);
}
