// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Exception.h"
#include "GetStatusCmd.h"
#include "MonitorTestBed.h"
#include "PrinterQueries.h"
#include "StatusReplies.h"
#include "StderrCapture.h"
#include "TCPPortControl.h"

namespace {

// Operation codes that the simulator records for the packet carrying a query and for the packet
// that reads its reply; the first test expects them in that order.
constexpr uint32_t OP_SEND_COMMAND = 0x220038;
constexpr uint32_t OP_READ_REPLY = 0x22003C;

// Copies the characters with no terminating zero byte, so a reply is exactly as long as its text.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Gives the what() text of a thrown std::exception, or an empty string when the call returns
// normally, so tests compare against "" to mean success; anything not derived from std::exception
// still propagates.
std::string thrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A status query object on the network printer of the simulator.
class NetworkStatusTest : public ::testing::Test {
protected:
    // Declared before command so the printer already exists when the command's port factory runs,
    // since members are built in declaration order.
    StatusPrinter printer;
    // The factory builds a new TCP port to the simulator's host each time it is called, which is
    // what gives every query its own connection in the tests below.
    GetStatusCmd command{
        "cards", [this](const std::string&) -> std::unique_ptr<QueryPort> {
            return std::make_unique<TransportQueryPort>(
                std::make_unique<TCPPortControl>(printer.simulator().host().c_str(), "5402", 2, 2));
        }};
};

// A status reply parser with known texts before each case.
class ParseTest : public ::testing::Test {
protected:
    // The factory always throws, so this object is used only for parsing and never sends a query.
    GetStatusCmd command{"cards", [](const std::string&) -> std::unique_ptr<QueryPort> {
                             throw std::runtime_error("no port");
                         }};

    void SetUp() override { resetTexts(); }
    // Parses a valid reply that sets the four texts to 91, 92, 93 and 94; a failed parse leaves
    // the fields it never reached at these marker values.
    void resetTexts() {
        std::string reply = "MEM:ERR:91,92,93,94";
        command.parseResponse(reinterpret_cast<const unsigned char*>(reply.data()),
                              static_cast<unsigned>(reply.size()));
    }
    // Returns the parser's error text, or an empty string if the reply parsed.
    std::string parse(const std::vector<uint8_t>& reply) {
        return thrownBy(
            [&] { command.parseResponse(reply.data(), static_cast<unsigned>(reply.size())); });
    }
    // Same order as the four numbers after "ERR:": source, number, severity, status.
    std::vector<std::string> texts() const {
        return {command.errorSource(), command.errorNumber(), command.errorSeverity(),
                command.statusNumber()};
    }
};

// A reply buffer of the full size with "MEM:ERR:1,2,3,4" starting at a position.
std::vector<uint8_t> replyWithHeaderAt(size_t position) {
    // Spaces fill the buffer outside the 15 header bytes; the caller keeps position + 15 within
    // REPLY_CAPACITY, or memcpy writes past the end.
    std::vector<uint8_t> reply(GetStatusCmd::REPLY_CAPACITY, ' ');
    std::string text = "MEM:ERR:1,2,3,4";
    std::memcpy(reply.data() + position, text.data(), text.size());
    return reply;
}

struct ParseCase {
    std::string name;
    std::vector<uint8_t> reply;
    // Fields after an error keep their earlier values, so texts is checked even when parsing
    // fails.
    std::string error; // empty: parsed
    std::vector<std::string> texts;
};

} // namespace

TEST_F(NetworkStatusTest, SendsTheStatusQueryByteForByteAndReadsItsFourNumbers) {
    printer.setStates({StatusPrinter::State::raw("CMD_SUCCESSFUL MEM:512 ERR:5,7,2,33;")});
    EXPECT_EQ(0, command.Update());
    std::vector<ReceivedPacket> packets = printer.simulator().received();
    // One packet sends the query and one reads the reply, each declaring a 1024-byte buffer.
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(OP_SEND_COMMAND, packets[0].operation());
    EXPECT_EQ(1024u, packets[0].capacity());
    EXPECT_EQ(statusQuery(), packets[0].payload());
    EXPECT_EQ(OP_READ_REPLY, packets[1].operation());
    EXPECT_EQ(1024u, packets[1].capacity());
    // "ERR:5,7,2,33" maps 5 to source, 7 to number, 2 to severity and 33 to status.
    EXPECT_EQ("5", command.errorSource());
    EXPECT_EQ("7", command.errorNumber());
    EXPECT_EQ("2", command.errorSeverity());
    EXPECT_EQ("33", command.statusNumber());
}

TEST_F(NetworkStatusTest, SendsTheCardCountQueryByteForByteAndReadsTheCounter) {
    // Each entry gives the counter value and the length of the reply carrying it.
    printer.setCardCounts({{123456, 64}});
    EXPECT_EQ(123456, command.CardCount());
    std::vector<ReceivedPacket> packets = printer.simulator().received();
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(cardCountQuery(), packets[0].payload());
    EXPECT_EQ(1024u, packets[0].capacity());
}

TEST_F(NetworkStatusTest, EveryQueryOpensAndClosesThePort) {
    printer.setStates({StatusPrinter::State::printing()});
    command.Update();
    // Waiting until the simulator is idle lets the previous connection finish before the next
    // query opens another.
    EXPECT_TRUE(printer.simulator().waitUntilIdle());
    command.CardCount();
    EXPECT_TRUE(printer.simulator().waitUntilIdle());
    command.Update();
    EXPECT_EQ(3u, printer.simulator().connectionCount());
    std::vector<ReceivedPacket> packets = printer.simulator().received();
    // Three queries of two packets each; the last packet belongs to connection 2, so connections
    // are numbered from 0.
    ASSERT_EQ(6u, packets.size());
    EXPECT_EQ(2u, packets[5].connection);
}

TEST_F(NetworkStatusTest, CardCounterIsTheLittleEndianWordAtByte54) {
    struct Case {
        int32_t count;
        size_t length;
        int expected;
        std::string error;
    };
    // 0x01020304 shows the byte order and -2 shows the sign is kept; 59 bytes is the shortest
    // length accepted, while 58 and 0 fail with the header error.
    const Case cases[] = {
        {0x01020304, 59, 0x01020304, ""},
        {-2, 59, -2, ""},
        {77, 1024, 77, ""},
        {77, 58, 0, "ParseCardCount response error - header"},
        {77, 0, 0, "ParseCardCount response error - header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        printer.setCardCounts({{c.count, c.length}});
        // Starts at -1 so that a missed assignment cannot pass as a real count.
        int count = -1;
        EXPECT_EQ(c.error, thrownBy([&] { count = command.CardCount(); }));
        if (c.error.empty()) {
            EXPECT_EQ(c.expected, count);
        }
    }
}

TEST_F(NetworkStatusTest, ThePortLayersFailuresLeaveTheQuery) {
    // The simulator drops the connection, so reading the reply fails inside the port layer.
    printer.setStates({StatusPrinter::State::dropsConnection()});
    StderrCapture capture;
    capture.allowErrors();
    try {
        command.Update();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        // The socket receive error's code reaches the caller unchanged rather than becoming a
        // parse error.
        EXPECT_EQ(static_cast<int>(ERROR_TCP_SOCKET_RECEIVE.code), Exception::getErrorCode(e));
    }
    // The fixture has never parsed a reply, so the status text is still empty.
    EXPECT_EQ("", command.statusNumber());
    EXPECT_EQ(0u, capture.text().find("ERROR: Socket recv error: "));
}

TEST(GetStatusCmdPort, APortThatCannotBeSetUpLeavesTheObjectInactive) {
    StderrCapture capture;
    capture.allowErrors();
    // A plain runtime_error from the factory marks the device as not ready for now, while
    // UnservableDevice marks it as one that can never serve.
    GetStatusCmd transient("cards", [](const std::string&) -> std::unique_ptr<QueryPort> {
        throw std::runtime_error("Error opening printer port.");
    });
    GetStatusCmd permanent("cards", [](const std::string&) -> std::unique_ptr<QueryPort> {
        throw UnservableDevice("Error opening printer port.");
    });
    // A device that can never serve is the filter's error to report; the monitor's line says why
    // it stops.
    EXPECT_EQ("ERROR: Exception cardvigil: Error opening printer port.\n"
              "DEBUG: Exception cardvigil: Error opening printer port.\n",
              capture.text());
    // Neither object is active, and only the UnservableDevice case sets deviceUnservable.
    EXPECT_FALSE(transient.active());
    EXPECT_FALSE(transient.deviceUnservable());
    EXPECT_FALSE(permanent.active());
    EXPECT_TRUE(permanent.deviceUnservable());
}

TEST_F(ParseTest, StatusRepliesAreReadFieldByField) {
    // A zero byte between "MEM:" and "ERR:" makes the parser stop before the ERR marker, as it
    // would with a C string.
    std::vector<uint8_t> zeroInside = bytesOf("MEM:12 ");
    zeroInside.push_back(0);
    auto tail = bytesOf("ERR:1,2,3,4;");
    zeroInside.insert(zeroInside.end(), tail.begin(), tail.end());

    // "MEM:" as the last four bytes is rejected, so the header needs at least one byte after it.
    std::vector<uint8_t> lastFour = bytesOf("xxERR:1,2,3,4 MEM:");
    // With capacity-sized buffers, a header at 988 parses but one at 989 does not.
    std::vector<uint8_t> beyond988 = replyWithHeaderAt(989);

    // strtol rules apply: "003" gives 3, "x" gives 0 and "-0032x" gives -32; a reply that breaks
    // off updates the fields it read and leaves the rest at their markers.
    const ParseCase cases[] = {
        {"plain", bytesOf("CMD_SUCCESSFUL MEM:1 ERR:5,7,2,32;"), "", {"5", "7", "2", "32"}},
        {"numbers as strtol reads them",
         bytesOf("MEM: ERR: 003,x,1,-0032x"),
         "",
         {"3", "0", "1", "-32"}},
        {"breaks off before the status",
         bytesOf("MEM: ERR: 003,x,1"),
         "Parsing response error - Printer status",
         {"3", "0", "1", "94"}},
        {"breaks off before the severity",
         bytesOf("MEM:ERR:8,9"),
         "Parsing response error - Error severity",
         {"8", "9", "93", "94"}},
        {"breaks off before the number",
         bytesOf("MEM:ERR:8"),
         "Parsing response error - Error number",
         {"8", "92", "93", "94"}},
        {"no ERR marker",
         bytesOf("MEM:1 5,7,2,32"),
         "Parsing response error - Error source",
         {"91", "92", "93", "94"}},
        {"zero byte between the markers",
         zeroInside,
         "Parsing response error - Error source",
         {"91", "92", "93", "94"}},
        {"no header",
         bytesOf("CMD_SUCCESSFUL ERR:5,7,2,32;"),
         "Parsing response error - header",
         {"91", "92", "93", "94"}},
        {"header as the last four bytes",
         lastFour,
         "Parsing response error - header",
         {"91", "92", "93", "94"}},
        {"shorter than five bytes",
         bytesOf("MEM:"),
         "Parsing response error - header",
         {"91", "92", "93", "94"}},
        {"header at 988", replyWithHeaderAt(988), "", {"1", "2", "3", "4"}},
        {"header at 989", beyond988, "Parsing response error - header", {"91", "92", "93", "94"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before each case keeps one case's partial results from carrying into the next.
        resetTexts();
        EXPECT_EQ(c.error, parse(c.reply));
        EXPECT_EQ(c.texts, texts());
    }
}

// The USB printer on the fake bus: a query that gets no reply leaves the texts, and the port
// lock is held for one exchange only.
class UsbStatusTest : public ::testing::Test {
protected:
    TemporaryDirectory lockFolder;
    FakeUsbLibrary usb;
    // Records every delay the USB port asks for, so the tests run without sleeping.
    std::vector<unsigned> pauses;
    GetStatusCmd command{
        "cards", [this](const std::string&) -> std::unique_ptr<QueryPort> {
            // The lock-folder callback returns only the temporary directory, so lock files stay
            // inside it and lockFileExists can find them.
            UsbPortEnvironment environment{
                &usb, [this](unsigned ms) { pauses.push_back(ms); },
                [this] { return std::vector<std::string>{lockFolder.path()}; }};
            return std::make_unique<TransportQueryPort>(
                std::make_unique<USBPortControl>("Vorna CP40", "A1", 3, 10, environment));
        }};

    // The fake device's serial "A1" matches the serial passed to USBPortControl, so the port finds
    // this device.
    void SetUp() override {
        FakeUsbDevice device;
        device.product = "CP40";
        device.serial = "A1";
        usb.devices.push_back(device);
    }
    void answer(const std::vector<uint8_t>& data) {
        // Queues one reply with status 0 that the next read takes; queries with nothing queued get
        // no answer.
        usb.devices[0].replies.push_back(FakeUsbReply{0, data});
    }
    bool lockFileExists() const {
        struct stat info {};
        return ::stat((lockFolder.path() + "/" + lockFileName("A1")).c_str(), &info) == 0;
    }
};

TEST_F(UsbStatusTest, NoReplyKeepsTheTextsOfTheLastQuery) {
    answer(bytesOf(StatusPrinter::statusReply(StatusPrinter::State::withStatus(33, 1))));
    StderrCapture capture;
    // Only the first Update gets the queued reply; the second returns -1, and CardCount returns 0
    // when nothing answers.
    EXPECT_EQ(0, command.Update());
    EXPECT_EQ(-1, command.Update());
    EXPECT_EQ(0, command.CardCount());
    capture.stop();
    // Texts from the answered query survive the silent ones.
    EXPECT_EQ("33", command.statusNumber());
    EXPECT_EQ("1", command.errorNumber());
    // One send and one poll for the answer, then 11 sends of 11 polls for each silent query.
    EXPECT_EQ(1u + 121u + 121u, static_cast<unsigned>(usb.polls));
}

TEST_F(UsbStatusTest, ThePortAndItsLockAreGivenBackAfterEveryQuery) {
    answer(bytesOf(StatusPrinter::statusReply(StatusPrinter::State::ready())));
    answer(cardCountReply(42));
    StderrCapture capture;
    command.Update();
    // Right after Update, no lock file, device handle or USB context is left behind.
    EXPECT_FALSE(lockFileExists());
    EXPECT_EQ(0, usb.openHandles());
    EXPECT_FALSE(usb.contextActive());
    EXPECT_EQ(42, command.CardCount());
    capture.stop();
    EXPECT_FALSE(lockFileExists());
    EXPECT_EQ(0, usb.openHandles());
    // One library init and one exit for each of the two queries, so the port is set up again for
    // every exchange.
    EXPECT_EQ(2, usb.inits);
    EXPECT_EQ(2, usb.exits);
}

TEST_F(UsbStatusTest, AQueryThatThrowsGivesThePortAndItsLockBackToo) {
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::function<void()> query;
        std::string error;
    };
    // Cases run in turn on the same fixture; the last sets a failing send status, so its message
    // is only checked to be non-empty.
    const Case cases[] = {
        {"malformed status reply", [this] { answer(bytesOf("CMD_SUCCESSFUL ERR:0,0,0,32;")); },
         [this] { command.Update(); }, "Parsing response error - header"},
        {"card count reply too short", [this] { answer(cardCountReply(42, 58)); },
         [this] { command.CardCount(); }, "ParseCardCount response error - header"},
        {"command not taken", [this] { usb.devices[0].sendStatus = -1; },
         [this] { command.Update(); }, ""},
    };
    StderrCapture capture;
    capture.allowErrors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        std::string error = thrownBy(c.query);
        EXPECT_FALSE(error.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(c.error, error);
        }
        // Whatever the failure, the lock file, open handles and USB context are all released
        // before the exception leaves the query.
        EXPECT_FALSE(lockFileExists());
        EXPECT_EQ(0, usb.openHandles());
        EXPECT_FALSE(usb.contextActive());
    }
}
