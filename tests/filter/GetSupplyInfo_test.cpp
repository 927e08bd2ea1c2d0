// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Exception.h"
#include "FilterTestSupport.h"
#include "GetSupplyInfo.h"
#include "PrinterQueries.h"
#include "SimulatedPrinter.h"
#include "StderrCapture.h"

namespace {

// The two lines the constructor writes when it creates its port. They are absent when a port
// exchange is handed in directly, as in the GetSupplyInfoExchange tests.
const char OPENING[] =
    "In GetSupplInfo constructor before new PortComm\nIn GetSupplInfo constructor\n";
const char GET_INFO[] = "GetSupplInfo: getInfo\n";
const char RIBBON[] = "GetSupplInfo: getRibbonType\n";

// What one query on a fresh object for the queue "cards" gave.
struct QueryRun {
    int code = 0;
    std::string result;
    std::string lines; // on standard error
};

// The result starts as "previous" so that each test can see getInfo overwrite it, with the answer
// or with an empty string on failure. The object is built inside stderrOf so that the
// constructor's lines are captured too.
QueryRun runQuery(GetSupplyInfo::eCmd cmd, const std::string& laminator = "") {
    QueryRun run;
    run.result = "previous";
    run.lines = stderrOf([&] {
        GetSupplyInfo info("cards");
        run.code = info.getInfo(cmd, laminator, run.result);
    });
    return run;
}

// The lines a query on a fresh object writes when nothing is wrong with the request.
std::string queryLines(GetSupplyInfo::eCmd cmd) {
    // Only the ribbon query adds a line of its own after the getInfo line.
    return std::string(OPENING) + GET_INFO + (cmd == GetSupplyInfo::eCmdRibbon ? RIBBON : "");
}

class GetSupplyInfoTest : public ::testing::Test {
protected:
    SimulatedPrinter sim;
};

// A reply of exactly the buffer's size, ending in the given text.
std::string filledTo1024(const std::string& end) {
    // Pads the front with dots so that the reply is exactly 1024 bytes and the answer sits in its
    // last bytes; for example, a 24-byte end gets 1000 dots.
    return std::string(1024 - end.size(), '.') + end;
}

} // namespace

// Each case has its own SimulatedPrinter, so the recorded queries are that case's alone. The
// answer is read from the fourth comma field, and fields after it (",d") are ignored. Ribbon
// codes: 7 is YMCKO, 4 Metalic, 8 YMCKOK, 17 Unknown. A resolution reply without "PR:" means 300.
// The status answer is the fourth ERR field before the ';'. The two 1024-byte cases show that a
// reply filling the whole buffer is still read.
TEST(GetSupplyInfoQueries, EveryQuerySendsItsPacketAndNamesTheAnswer) {
    struct Case {
        GetSupplyInfo::eCmd cmd;
        const char* laminator;
        std::vector<uint8_t> packet;
        std::string reply;
        std::string answer;
    };
    const Case cases[] = {
        {GetSupplyInfo::eCmdRibbon, "", ribbonQuery(), "CMD_SUCCESSFUL Ribbon Info:a,b,c,7,d",
         "YMCKO"},
        {GetSupplyInfo::eCmdRibbon, "", ribbonQuery(), "CMD_SUCCESSFUL Ribbon Info:a,b,c,4",
         "Metalic"},
        {GetSupplyInfo::eCmdRibbon, "", ribbonQuery(), "CMD_SUCCESSFUL Ribbon Info:a,b,c,17",
         "Unknown"},
        {GetSupplyInfo::eCmdFilm, "", filmQuery(), "CMD_SUCCESSFUL Film Info:0,0,0,1;", "Clear"},
        {GetSupplyInfo::eCmdFilm, "", filmQuery(), "CMD_SUCCESSFUL Film Info:0,0,0,9;",
         "HighDurableClear"},
        {GetSupplyInfo::eCmdLaminate, "0", laminateQuery(0), "CMD_SUCCESSFUL Lam Info:0,0,0,6",
         "RegisteredFilm"},
        {GetSupplyInfo::eCmdLaminate, "1", laminateQuery(1), "CMD_SUCCESSFUL Lam Info:0,0,0,-1",
         "None"},
        {GetSupplyInfo::eCmdLaminate, "1", laminateQuery(1), "CMD_SUCCESSFUL Lam Info:0,0,0,2",
         "Unknown"},
        {GetSupplyInfo::eCmdResolution, "", resolutionQuery(), "CMD_SUCCESSFUL PR:1", "600"},
        {GetSupplyInfo::eCmdResolution, "", resolutionQuery(), "CMD_SUCCESSFUL", "300"},
        {GetSupplyInfo::eCmdStatus, "", statusQuery(), "CMD_SUCCESSFUL ERR:1,2,3,32;x", "32"},
        {GetSupplyInfo::eCmdStatus, "", statusQuery(), filledTo1024("CMD_SUCCESSFUL ERR:,,,4;"),
         "4"},
        {GetSupplyInfo::eCmdRibbon, "", ribbonQuery(),
         filledTo1024("CMD_SUCCESSFUL Ribbon Info:a,b,c,8"), "YMCKOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        SimulatedPrinter printer;
        printer.replies.set(c.packet, c.reply);
        QueryRun run = runQuery(c.cmd, c.laminator);
        EXPECT_EQ(0, run.code);
        EXPECT_EQ(c.answer, run.result);
        EXPECT_EQ(std::vector<std::vector<uint8_t>>{c.packet}, printer.printer.queries());
        EXPECT_EQ(queryLines(c.cmd), run.lines);
    }
}

// Two queries on one object share one connection; film code 2 maps to Holographic.
TEST_F(GetSupplyInfoTest, OneObjectServesSeveralQueries) {
    sim.replies.set(ribbonQuery(), "CMD_SUCCESSFUL Ribbon Info:a,b,c,7");
    sim.replies.set(filmQuery(), "CMD_SUCCESSFUL Film Info:a,b,c,2");
    StderrCapture capture;
    GetSupplyInfo info("cards");
    std::string ribbon;
    std::string film;
    EXPECT_EQ(0, info.getInfo(GetSupplyInfo::eCmdRibbon, "", ribbon));
    EXPECT_EQ(0, info.getInfo(GetSupplyInfo::eCmdFilm, "", film));
    // The captured lines are read and dropped; only the answers and the connection count are
    // checked.
    capture.text();
    EXPECT_EQ("YMCKO", ribbon);
    EXPECT_EQ("Holographic", film);
    EXPECT_EQ(1u, sim.printer.connectionCount());
}

// Each reply lacks what its query needs: the CMD_SUCCESSFUL prefix, the Info section, a fourth
// field, the right section name, or the ';' after the status field. The empty reply lacks all of
// these. Each gives -1 and an empty result after exactly three sends.
TEST(GetSupplyInfoQueries, AReplyWithoutTheAnswerIsAskedForThreeTimesAndNoMore) {
    struct Case {
        GetSupplyInfo::eCmd cmd;
        std::vector<uint8_t> packet;
        std::string reply;
    };
    const Case cases[] = {
        {GetSupplyInfo::eCmdRibbon, ribbonQuery(), "Ribbon Info:a,b,c,7"},
        {GetSupplyInfo::eCmdRibbon, ribbonQuery(), "CMD_SUCCESSFUL"},
        {GetSupplyInfo::eCmdFilm, filmQuery(), "CMD_SUCCESSFUL Film Info:1,2"},
        {GetSupplyInfo::eCmdLaminate, laminateQuery(0), "CMD_SUCCESSFUL Ribbon Info:1,2,3,4"},
        {GetSupplyInfo::eCmdResolution, resolutionQuery(), "PR:1"},
        {GetSupplyInfo::eCmdStatus, statusQuery(), "CMD_SUCCESSFUL ERR:1,2,3,32"},
        {GetSupplyInfo::eCmdStatus, statusQuery(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        SimulatedPrinter printer;
        printer.replies.set(c.packet, c.reply);
        // Laminator "0" is passed in every case, but only the laminate query uses it.
        QueryRun run = runQuery(c.cmd, "0");
        EXPECT_EQ(-1, run.code);
        EXPECT_EQ("", run.result);
        EXPECT_EQ(std::vector<std::vector<uint8_t>>(3, c.packet), printer.printer.queries());
        // Failing to get an answer is not logged here; the caller reports it.
        EXPECT_EQ(queryLines(c.cmd), run.lines);
    }
}

TEST_F(GetSupplyInfoTest, TheThirdAttemptMayStillSucceed) {
    // The two scripted "busy" answers are used first, so the configured reply arrives only on the
    // third send.
    sim.printer.scriptAnswer("busy");
    sim.printer.scriptAnswer("busy");
    sim.replies.set(statusQuery(), "CMD_SUCCESSFUL ERR:0,0,0,32;");
    QueryRun run = runQuery(GetSupplyInfo::eCmdStatus);
    EXPECT_EQ(0, run.code);
    EXPECT_EQ("32", run.result);
    EXPECT_EQ(3u, sim.printer.queries().size());
}

TEST_F(GetSupplyInfoTest, EveryAttemptOffersTheWholeBufferAndReadsOnlyItsOwnReply) {
    // The first reply leaves the answer's text in the buffer beyond the second, shorter reply.
    sim.printer.scriptAnswer(filledTo1024("Ribbon Info:a,b,c,7"));
    // The second answer is only 14 bytes long. Reading past its length would find the first
    // answer's leftover "Ribbon Info:a,b,c,7" and succeed, so the -1 shows that only the reply's
    // own bytes are parsed. There are six received frames for the three attempts, and each offers
    // the full 1024-byte buffer.
    sim.printer.scriptAnswer("CMD_SUCCESSFUL");
    sim.replies.set(ribbonQuery(), "CMD_SUCCESSFUL");
    EXPECT_EQ(-1, runQuery(GetSupplyInfo::eCmdRibbon).code);
    auto frames = sim.printer.received();
    ASSERT_EQ(6u, frames.size());
    for (const ReceivedPacket& frame : frames) {
        EXPECT_EQ(1024u, frame.capacity());
    }
}

TEST_F(GetSupplyInfoTest, APortFailureEndsTheQueryWithItsCode) {
    // The printer refuses the fetch: the transport throws its receive error.
    sim.printer.setResponder([](const ReceivedPacket& packet) {
        // Frames of one operation get a status-0 reply and every other frame gets status 5, which
        // the port turns into its receive error.
        return packet.operation() == 0x220038 ? SimReply::frame(0, {}) : SimReply::frame(5, {});
    });
    QueryRun run = runQuery(GetSupplyInfo::eCmdStatus);
    // The exception's code becomes getInfo's return value; the single recorded query shows that a
    // port failure is not retried.
    EXPECT_EQ(static_cast<int>(ERROR_TCP_SOCKET_RECEIVE.code), run.code);
    EXPECT_EQ("", run.result);
    EXPECT_EQ(1u, sim.printer.queries().size());
    EXPECT_NE(std::string::npos,
              run.lines.find("CRIT: Exception occurred: Socket receive failure\n"));
    // One line: the message brings no newline of its own.
    EXPECT_EQ(std::string::npos, run.lines.find("\n\n")) << run.lines;
}

// The constructor succeeds against a refusing printer; the connect failure surfaces only when the
// first query opens the port, as a CRIT line and a return value.
TEST(GetSupplyInfoPort, AnUnreachablePrinterGivesTheConnectError) {
    UnreachableCupsServer cups;
    auto printer = PrinterSimulator::refusing();
    std::string uri = "socket://" + printer->host() + ":9100";
    ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
    StderrCapture capture;
    capture.allowErrors();
    GetSupplyInfo info("cards");
    std::string result;
    EXPECT_EQ(static_cast<int>(ERROR_TCP_CONNECT_FAILED.code),
              info.getInfo(GetSupplyInfo::eCmdFilm, "", result));
    EXPECT_EQ(std::string(OPENING) + GET_INFO +
                  "CRIT: Exception occurred: Failed to connect to socket\n",
              capture.text());
}

// An lpd URI has no query port, so the constructor throws a runtime_error naming the URI after
// writing only its first line. ADD_FAILURE fires if no exception is thrown.
TEST(GetSupplyInfoPort, AQueueWithoutPrinterFailsToBeCreated) {
    UnreachableCupsServer cups;
    ScopedEnvironment deviceUri("DEVICE_URI", "lpd://192.0.2.5/queue");
    StderrCapture capture;
    capture.allowErrors();
    try {
        GetSupplyInfo info("cards");
        ADD_FAILURE() << "created";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(
            "The printer cannot be queried at \"lpd://192.0.2.5/queue\": its scheme has no "
            "query port.",
            e.what());
    }
    // Its user reports it.
    EXPECT_EQ("In GetSupplInfo constructor before new PortComm\n", capture.text());
}

// Each request is refused before anything is sent: an empty queue name, command numbers 1 and 17,
// and laminator numbers 2 and -1, outside 0 and 1. Even the empty queue name still writes the
// constructor's lines, and the result is emptied each time.
TEST_F(GetSupplyInfoTest, RequestsThatCannotBeAskedSendNothing) {
    struct Case {
        const char* queue;
        GetSupplyInfo::eCmd cmd;
        const char* laminator;
        const char* line;
    };
    const Case cases[] = {
        {"", GetSupplyInfo::eCmdRibbon, "", "CRIT: Invalid printer name\n"},
        {"cards", static_cast<GetSupplyInfo::eCmd>(1), "", "CRIT: Invalid command\n"},
        {"cards", static_cast<GetSupplyInfo::eCmd>(17), "", "CRIT: Invalid command\n"},
        {"cards", GetSupplyInfo::eCmdLaminate, "2", "CRIT: Invalid laminator number.\n"},
        {"cards", GetSupplyInfo::eCmdLaminate, "-1", "CRIT: Invalid laminator number.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StderrCapture capture;
        capture.allowErrors();
        GetSupplyInfo info(c.queue);
        std::string result = "previous";
        EXPECT_EQ(-1, info.getInfo(c.cmd, c.laminator, result));
        std::string lines = capture.text();
        EXPECT_EQ("", result);
        EXPECT_EQ(std::string(OPENING) + GET_INFO + c.line, lines);
    }
    EXPECT_TRUE(sim.printer.queries().empty());
}

// mapLaminateName looks at the eLaminatorDevice setting, compared without regard to letter case.
// "Solvane" and "sOLVANE" get the Solvane codes; "Solvane2", an empty value and an unset value get
// the default codes.
TEST(GetSupplyInfoLaminates, TheSolvaneLaminatorHasCodesOfItsOwn) {
    struct Case {
        const char* device;
        const char* code2;
        const char* code0;
    };
    const Case cases[] = {
        {"Solvane", "HoloZephelFull", "ClearFull"}, {"sOLVANE", "HoloZephelFull", "ClearFull"},
        {"Solvane2", "Unknown", "ClearFilm"},       {"", "Unknown", "ClearFilm"},
        {nullptr, "Unknown", "ClearFilm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device ? c.device : "unset");
        clearSettings();
        setPropertyValue(eLaminatorDevice, c.device);
        EXPECT_EQ(c.code2, GetSupplyInfo::mapLaminateName(2));
        EXPECT_EQ(c.code0, GetSupplyInfo::mapLaminateName(0));
    }

    // A live laminate query uses the same mapping: with the device "solvane", code 2 from
    // laminator 1 becomes HoloZephelFull. clearSettings at the end keeps the device setting out of
    // later tests.
    SimulatedPrinter sim;
    sim.replies.set(laminateQuery(1), "CMD_SUCCESSFUL Lam Info:0,0,0,2");
    setPropertyValue(eLaminatorDevice, "solvane");
    std::string result;
    stderrOf([&] {
        GetSupplyInfo info("cards");
        EXPECT_EQ(0, info.getInfo(GetSupplyInfo::eCmdLaminate, "1", result));
    });
    EXPECT_EQ("HoloZephelFull", result);
    clearSettings();
}

namespace {

// A port that answers from a list; each answer is a reply text and the length it claims.
struct FakeExchange {
    struct Answer {
        bool replied;
        std::string text;
        unsigned length;
    };
    std::vector<Answer> answers;
    std::vector<unsigned> capacities;

    GetSupplyInfo::PortExchange exchange() {
        return
            [this](unsigned char*, unsigned length, unsigned char* reply, unsigned* replyLength) {
                // Every query packet is 43 bytes long.
                EXPECT_EQ(43u, length);
                capacities.push_back(*replyLength);
                // The index is min(calls, answers) - 1: with two answers, calls 1, 2 and 3 use
                // answers 0, 1 and 1.
                Answer answer = answers.at(std::min(capacities.size(), answers.size()) - 1);
                // The text is copied whatever the claimed length, so a test can claim more bytes
                // than it wrote.
                std::copy(answer.text.begin(), answer.text.end(), reply);
                *replyLength = answer.length;
                return answer.replied;
            };
    }
};

} // namespace

TEST(GetSupplyInfoExchange, WithoutPortNothingIsAsked) {
    StderrCapture capture;
    capture.allowErrors();
    // Passing nullptr gives no port. Both queries then fail without writing the constructor's
    // lines or the ribbon line.
    GetSupplyInfo info("cards", nullptr);
    std::string result;
    EXPECT_EQ(-1, info.getInfo(GetSupplyInfo::eCmdRibbon, "", result));
    EXPECT_EQ(-1, info.getInfo(GetSupplyInfo::eCmdStatus, "", result));
    // Without a port the ribbon query does not announce itself either.
    EXPECT_EQ(std::string(GET_INFO) + GET_INFO, capture.text());
}

TEST(GetSupplyInfoExchange, APrinterThatDoesNotAnswerIsAskedThreeTimes) {
    FakeExchange port;
    // The exchange reports no reply each time; all three attempts still offer the full 1024 bytes.
    port.answers = {{false, "", 0}};
    GetSupplyInfo info("cards", port.exchange());
    std::string result;
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(-1, info.getInfo(GetSupplyInfo::eCmdLaminate, "1", result));
    capture.text();
    EXPECT_EQ((std::vector<unsigned>{1024, 1024, 1024}), port.capacities);
}

TEST(GetSupplyInfoExchange, AReplyLongerThanTheBufferIsNeverRead) {
    // `good` answers the ribbon, film and status queries alike, so only the claimed length decides
    // each case.
    const std::string good = "CMD_SUCCESSFUL Ribbon Info:a,b,c,7 Film Info:a,b,c,1 ERR:,,,32;";
    // The ribbon query gives up at once; the others count it as a failed attempt.
    struct Case {
        GetSupplyInfo::eCmd cmd;
        size_t attempts;
        const char* answer;
    };
    const Case cases[] = {
        {GetSupplyInfo::eCmdRibbon, 1, ""},
        {GetSupplyInfo::eCmdFilm, 2, "Clear"},
        {GetSupplyInfo::eCmdStatus, 2, "32"},
    };
    for (const Case& c : cases) {
        FakeExchange port;
        // The first answer claims 1025 bytes, one more than the buffer, and the second claims its
        // true length. Only the queries that retry reach the second answer: film code 1 gives
        // Clear and ERR field 32 gives "32".
        port.answers = {{true, good, 1025}, {true, good, static_cast<unsigned>(good.size())}};
        GetSupplyInfo info("cards", port.exchange());
        std::string result;
        StderrCapture capture;
        capture.allowErrors();
        int code = info.getInfo(c.cmd, "", result);
        capture.text();
        // An empty expected answer marks the case that must fail.
        EXPECT_EQ(*c.answer ? 0 : -1, code);
        EXPECT_EQ(c.answer, result);
        EXPECT_EQ(c.attempts, port.capacities.size());
    }
}

TEST(GetSupplyInfoExchange, AnyStandardExceptionGivesItsCode) {
    // A std::out_of_range thrown from the exchange becomes ERROR_OUT_OF_RANGE's code, and its
    // what() text is logged on a CRIT line.
    GetSupplyInfo info("cards", [](unsigned char*, unsigned, unsigned char*, unsigned*) -> bool {
        throw std::out_of_range("index");
    });
    std::string result;
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(static_cast<int>(ERROR_OUT_OF_RANGE.code),
              info.getInfo(GetSupplyInfo::eCmdResolution, "", result));
    EXPECT_EQ(std::string(GET_INFO) + "CRIT: Exception occurred: index\n", capture.text());
}
