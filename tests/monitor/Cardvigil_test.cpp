// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "MonitorTestBed.h"
#include "ScriptedResolver.h"
#include "StatusReplies.h"

namespace {

using State = StatusPrinter::State;
using Jobs = FakeCupsServer::JobsAnswer;

const std::string WAIT_FOR_START = "Status Monitor: First job in queue wait for print job to start";
const std::string STARTED = "Status Monitor: Print job started";

// One run of the monitor on the queue "cards" and how it ends.
struct LoopCase {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<State> states;
    std::vector<StatusPrinter::CardCount> counts;
    std::vector<Jobs> jobs; // the first answers the language query of the construction
    std::vector<std::string> monitorLines;
    std::vector<std::string> statusLines;
    std::vector<unsigned> sleeps;
    bool errorsExpected = false; // the port layer reports a broken connection
};

std::vector<unsigned> ones(size_t count) {
    return std::vector<unsigned>(count, 1);
}

} // namespace

TEST(CardvigilLoop, EveryWayTheMonitorStops) {
    const LoopCase cases[] = {
        {"first job of a batch",
         {"cards"},
         {State::printing()},
         {{1000}},
         {Jobs::count(2)},
         {WAIT_FOR_START, STARTED, "Status Monitor: exiting (first job in a batch)"},
         {},
         {}},
        {"card ejected while other jobs wait",
         {"cards", "33"},
         {State::printing()},
         {{1000}, {1000}, {1001}},
         {Jobs::count(2)},
         {"Status Monitor: exiting (printer ejected card)"},
         {"INFO: Printing"},
         ones(2)},
        {"printer ready while other jobs wait",
         {"cards", "33"},
         {State::printing(), State::ready()},
         {{1000}},
         {Jobs::count(2)},
         {"Status Monitor: exiting (printer status ready)"},
         {"INFO: Printing", "INFO: Ready"},
         ones(4)},
        {"ready and staying ready with one job left",
         {"cards"},
         {State::printing(), State::ready()},
         {{1000}},
         {Jobs::count(1)},
         {WAIT_FOR_START, STARTED, "Status Monitor: exiting (no active jobs)"},
         {"INFO: Ready"},
         ones(4)},
        {"start never seen",
         {"cards"},
         {State::ready()},
         {{1000}},
         {Jobs::count(0)},
         {WAIT_FOR_START, "Status Monitor: failed to detect start of print job",
          "Status Monitor: exiting (no active jobs)"},
         {},
         ones(12)},
        {"Get-Jobs failing",
         {"cards", "33"},
         {State::printing()},
         {{1000}},
         {Jobs::count(1), Jobs::failure(0x0406, "The printer or class does not exist.")},
         {"Status Monitor: exiting (failed get print job data) The printer or class does not "
          "exist."},
         {},
         {}},
        {"malformed status reply",
         {"cards", "33"},
         {State::raw("CMD_SUCCESSFUL ERR:0,0,0,32;")},
         {{1000}},
         {Jobs::count(1)},
         {"Status Monitor: exiting Failed to get printer info: Parsing response error - header"},
         {},
         ones(1)},
        {"printer drops the connection instead of answering",
         {"cards", "33"},
         {State::printing(), State::dropsConnection()},
         {{1000}},
         {Jobs::count(1)},
         {"Status Monitor: exiting Failed to get printer info: Socket receive failure"},
         {"INFO: Printing"},
         ones(3),
         true},
        {"printer failing during the start wait",
         {"cards"},
         {State::dropsConnection()},
         {{1000}},
         {Jobs::count(1)},
         {WAIT_FOR_START,
          "Status Monitor: exiting Failed to update on start of print job: Socket receive failure"},
         {},
         {},
         true},
        {"first card count failing",
         {"cards", "33"},
         {State::printing()},
         {{1000, 58}},
         {Jobs::count(2)},
         {"Status Monitor: exiting (failed to get card count) ParseCardCount response error - "
          "header"},
         {},
         {}},
        {"first card count unread: a later count is the baseline",
         {"cards", "33"},
         {State::printing()},
         {{0}, {0}, {1005}, {1006}},
         {Jobs::count(2)},
         {"Status Monitor: failed to get card count",
          "Status Monitor: exiting (printer ejected card)"},
         {"INFO: Printing", "INFO: Printing"},
         ones(4)},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorTestBed bed;
        bed.printer.setStates(c.states);
        bed.printer.setCardCounts(c.counts);
        bed.cups.answerGetJobs(c.jobs);
        bed.errorsExpected = c.errorsExpected;
        MonitorTestBed::Run run = bed.runProgram(c.arguments);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(c.monitorLines, monitorLines(run.log));
        EXPECT_EQ(c.statusLines, statusLines(run.log));
        EXPECT_EQ(c.sleeps, bed.sleeps);
    }
}

TEST(CardvigilLoop, AnInitialStatusBeyondIntIsNotTheReadyStatus) {
    // 2^32 + 32 and -2^32 + 32 would wrap onto the ready status 32.
    const std::vector<std::string> notReady = {"Status Monitor: exiting (printer ejected card)"};
    const std::vector<std::string> ready = {WAIT_FOR_START, STARTED,
                                            "Status Monitor: exiting (first job in a batch)"};
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"32", ready},
        {"4294967328", notReady},
        {"-4294967264", notReady},
        {"99999999999999999999999", notReady},
    };
    for (const auto& [status, lines] : cases) {
        SCOPED_TRACE(status);
        MonitorTestBed bed;
        bed.printer.setStates({State::printing()});
        bed.printer.setCardCounts({{1000}, {1000}, {1001}});
        bed.cups.answerGetJobs({Jobs::count(2)});
        MonitorTestBed::Run run = bed.runProgram({"cards", status});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(lines, monitorLines(run.log));
    }
}

TEST(CardvigilLoop, ARunWritesItsDebugLinesInOrder) {
    MonitorTestBed bed;
    bed.printer.setStates({State::printing()});
    bed.cups.answerGetJobs({Jobs::count(2)});
    MonitorTestBed::Run run = bed.runProgram({"cards"});
    std::string pid = std::to_string(::getpid());
    std::string uri = "ipp://" + bed.cups.host() + ":" + bed.cups.portText() + "/printers/cards";
    EXPECT_EQ("DEBUG: Status Monitor: begin, pid=" + pid +
                  "\n"
                  "Status Monitor argv 0: cardvigil\n"
                  "Status Monitor argv 1: cards\n"
                  "CUPS language = en\n"
                  "DEBUG: created Cardvigil\n"
                  "DEBUG: before MonitorStatus\n"
                  "Status Monitor: First job in queue wait for print job to start\n"
                  "Status Monitor: Print job started\n"
                  "DEBUG: before httpAssenbleURIf\n"
                  "DEBUG: before cupsDoRequest, request=Get-Jobs " +
                  uri +
                  "\n"
                  "DEBUG: post cupsDoRequest, jobsInQueue=0\n"
                  "DEBUG: before ippDelete, jobsInQueue=2\n"
                  "Status Monitor: exiting (first job in a batch)\n"
                  "DEBUG: Status Monitor: finished, pid=" +
                  pid + "\n",
              run.log);
    // The language query and one job count, both for the queue's printer URI.
    std::vector<FakeCupsServer::Request> requests = bed.cups.requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(IPP_OP_GET_JOBS, requests[0].operation);
    EXPECT_EQ(IPP_OP_GET_PRINTER_ATTRIBUTES, requests[1].operation);
    EXPECT_EQ(IPP_OP_GET_JOBS, requests[2].operation);
    EXPECT_EQ(uri, requests[2].printerUri);
    EXPECT_EQ("/", requests[2].resource);
}

TEST(CardvigilLoop, AnErrorIsAnnouncedOnceAndWithdrawnOnce) {
    MonitorTestBed bed;
    bed.printer.setStates({State::withStatus(33, 0), State::withStatus(33, 1),
                           State::withStatus(33, 1), State::withStatus(33, 0), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ((std::vector<std::string>{"INFO: Printing", "INFO: Printing - Card jam",
                                        "STATE: media-jam", "INFO: Printing - Card jam",
                                        "INFO: Printing", "STATE: -media-jam", "INFO: Ready"}),
              statusLines(run.log));
    EXPECT_EQ(std::vector<std::string>{"Status Monitor: exiting (no active jobs)"},
              monitorLines(run.log));
}

TEST(CardvigilLoop, AnErrorNumberWithoutKeywordKeepsTheAnnouncedOne) {
    MonitorTestBed bed;
    bed.printer.setStates({State::withStatus(33, 1), State::withStatus(33, 99),
                           State::withStatus(33, 5), State::withStatus(33, 0), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(
        (std::vector<std::string>{"INFO: Printing - Card jam", "STATE: media-jam", "INFO: Printing",
                                  "INFO: Printing - Cover open", "STATE: cover-open",
                                  "INFO: Printing", "STATE: -cover-open", "INFO: Ready"}),
        statusLines(run.log));
    // The unknown number is looked up for its text and for its keyword.
    EXPECT_EQ((std::vector<std::string>{
                  "Error string not found for value: 99",
                  "Error text not found for keyword: ", "Error string not found for value: 99"}),
              linesStartingWith(run.log, {"Error "}));
}

TEST(CardvigilLoop, AStatusWithoutTextWritesNoStatusLine) {
    MonitorTestBed bed;
    bed.printer.setStates({State::withStatus(77, 1), State::withStatus(33, 1), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ((std::vector<std::string>{"INFO: Printing - Card jam", "STATE: media-jam",
                                        "INFO: Ready", "STATE: -media-jam"}),
              statusLines(run.log));
    EXPECT_NE(std::string::npos, run.log.find("Status string not found for value: 77\n"
                                              "status text not found for keyword: \n"));
}

TEST(CardvigilLoop, ThePrintersTextsNeverBreakAStatusLine) {
    MonitorTestBed bed;
    // Hexadecimal escapes put line breaks into the texts.
    bed.folder.write("ppd/cards-queue.ppd", monitorPpdHead("Ostravine", "Ostravine CP40") +
                                                "*cupsLanguages: \"en\"\n"
                                                "*cupsIPPStatus printing/Print<0D>ing: \"\"\n"
                                                "*cupsIPPStatus ready/Ready: \"\"\n"
                                                "*cupsIPPReason media-jam/Card<0A>jam: \"\"\n");
    bed.printer.setStates({State::withStatus(33, 1), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    std::vector<std::string> lines = statusLines(run.log);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(0u, lines[0].find("INFO: Print"));
    EXPECT_EQ(std::string::npos, lines[0].find('\r'));
    EXPECT_EQ("STATE: media-jam", lines[1]);
    EXPECT_EQ("INFO: Ready", lines[2]);
}

TEST(CardvigilLoop, ServerLanguageFrenchGivesFrenchTexts) {
    MonitorTestBed bed;
    ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    bed.cups.setLanguage("fr");
    bed.printer.setStates({State::withStatus(33, 1), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(
        (std::vector<std::string>{"INFO: Impression en cours - Carte coinc\xC3\xA9\x65",
                                  "STATE: media-jam", "INFO: Pr\xC3\xAAte", "STATE: -media-jam"}),
        statusLines(run.log));
    EXPECT_NE(std::string::npos, run.log.find("CUPS language = fr\n"));
}

TEST(CardvigilLoop, ALanguageThePpdLacksGivesEnglishTexts) {
    MonitorTestBed bed;
    bed.cups.setLanguage("de-DE");
    bed.printer.setStates({State::withStatus(33, 1), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ((std::vector<std::string>{"INFO: Printing - Card jam", "STATE: media-jam",
                                        "INFO: Ready", "STATE: -media-jam"}),
              statusLines(run.log));
    EXPECT_NE(std::string::npos,
              run.log.find("CUPS language = de-DE\n"
                           "CUPS language not supported. Defaulting to English\n"));
}

TEST(CardvigilLoop, TheRetransferModelHasItsFilmTexts) {
    MonitorTestBed bed("Ostravine-RT60");
    bed.printer.setStates({State::withStatus(36, 9), State::ready()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(
        (std::vector<std::string>{"INFO: Transferring the image to the card - Transfer film out",
                                  "STATE: com.ostravine-transfer-film-empty", "INFO: Ready",
                                  "STATE: -com.ostravine-transfer-film-empty"}),
        statusLines(run.log));
}

TEST(CardvigilLoop, APpdThatGoesAwayEndsTheMonitoring) {
    MonitorTestBed bed;
    bed.printer.setStates({State::printing()});
    bed.cups.answerGetJobs({Jobs::count(1)});
    bed.onSleep = [&](size_t) { ::unlink(bed.ppdPath.c_str()); };
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(std::vector<std::string>{"Status Monitor: exiting Failed to get printer info: PPD "
                                       "file not found: cards.ppd"},
              monitorLines(run.log));
}

TEST(CardvigilLoop, WithoutACupsConnectionTheLoopEndsSilently) {
    MonitorTestBed bed;
    std::unique_ptr<PrinterSimulator> refusing = PrinterSimulator::refusing(631);
    std::string nowhere = refusing->host() + ":631";
    bed.printer.setStates({State::printing()});
    // The start wait sleeps on the monitor's own thread: from there on its CUPS server is gone.
    bed.printer.setStates({State::ready(), State::printing()});
    bed.onSleep = [&](size_t) { cupsSetServer(nowhere.c_str()); };
    MonitorTestBed::Run run = bed.runProgram({"cards"});
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ((std::vector<std::string>{WAIT_FOR_START, STARTED}), monitorLines(run.log));
    EXPECT_EQ(1u, bed.getJobsRequests());
    EXPECT_EQ(0u, bed.printer.cardCountQueries());
}

TEST(CardvigilLoop, AStatusQueryWithoutReplyReportsThePreviousStatusAgain) {
    MonitorTestBed bed;
    bed.cups.answerGetJobs({Jobs::count(1)});
    TemporaryDirectory lockFolder;
    FakeUsbLibrary usb;
    FakeUsbDevice device;
    device.product = "CP40";
    device.serial = "A1";
    auto reply = [](const std::string& text) {
        return FakeUsbReply{0, std::vector<uint8_t>(text.begin(), text.end())};
    };
    device.replies = {FakeUsbReply{0, cardCountReply(1000)},
                      reply(StatusPrinter::statusReply(State::withStatus(33, 1)))};
    usb.devices.push_back(device);
    // The printer falls silent after its first status answer and speaks again at the fourth
    // sleep.
    bed.onSleep = [&](size_t sleep) {
        if (sleep == 4) {
            for (int i = 0; i < 3; ++i) {
                usb.devices[0].replies.push_back(reply(StatusPrinter::statusReply(State::ready())));
            }
        }
    };
    auto usbPort = [&](const std::string&) -> std::unique_ptr<QueryPort> {
        UsbPortEnvironment environment{&usb, [](unsigned) {},
                                       [&] { return std::vector<std::string>{lockFolder.path()}; }};
        return std::make_unique<TransportQueryPort>(
            std::make_unique<USBPortControl>("Vorna CP40", "A1", 3, 10, environment));
    };
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"}, usbPort);
    EXPECT_EQ(
        (std::vector<std::string>{"INFO: Printing - Card jam", "STATE: media-jam",
                                  "INFO: Printing - Card jam", "INFO: Ready", "STATE: -media-jam"}),
        statusLines(run.log));
    EXPECT_EQ(std::vector<std::string>{"Status Monitor: exiting (no active jobs)"},
              monitorLines(run.log));
    EXPECT_EQ(0, usb.openHandles());
    EXPECT_FALSE(usb.contextActive());
}

TEST(CardvigilConstruction, ADeviceThePortLayerCannotServeEndsTheMonitor) {
    struct Case {
        const char* uri;
        const char* why;
        const char* shown = nullptr; // the URI in the lines, when it has user info
    };
    const Case cases[] = {
        {"ipp://192.0.2.9/ipp/print", "its scheme has no query port"},
        {"ipps://192.0.2.9/ipp/print", "its scheme has no query port"},
        {"lpd://192.0.2.9/queue", "its scheme has no query port"},
        {"dnssd://Cards._pdl-datastream._tcp.local/", "its scheme has no query port"},
        {"socket://printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        {"usb://Maker/Model", "it names no model or no serial number"},
        {"ipps://admin:s3cr#t@192.0.2.9:631/ipp/print", "its scheme has no query port",
         "ipps://****@192.0.2.9:631/ipp/print"},
        {"lpd://user:s3cr?t@192.0.2.9/queue", "its scheme has no query port",
         "lpd://****@192.0.2.9/queue"},
        {"socket://admin:s3cr?t@printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)",
         "socket://****@printer.invalid:9100"},
        // A "/" in the user info: libcups reads none and takes its start for the host.
        {"socket://admin.invalid:s3cr/t@printer:9100",
         "host \"****\" does not resolve (Name or service not known)",
         "socket://****@printer:9100"},
        {"socket://s3cr.invalid#t/x@printer:9100",
         "host \"****\" does not resolve (Name or service not known)",
         "socket://****@printer:9100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        MonitorTestBed bed("Ostravine-CP40", c.uri);
        bed.errorsExpected = true;
        MonitorTestBed::Run run = bed.runProgram({"cards"});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(std::string::npos, run.log.find("s3cr")) << run.log;
        EXPECT_NE(std::string::npos,
                  run.log.find(std::string("DEBUG: Exception cardvigil: The printer cannot be "
                                           "queried at \"") +
                               (c.shown ? c.shown : c.uri) + "\": " + c.why +
                               ".\n"
                               "DEBUG: created Cardvigil\n"
                               "DEBUG: Status Monitor: the printer's device cannot be queried, "
                               "not monitoring\n"
                               "DEBUG: before MonitorStatus\n"
                               "DEBUG: Status Monitor: finished, pid=" +
                               std::to_string(::getpid()) + "\n"))
            << run.log;
        EXPECT_TRUE(bed.sleeps.empty());
        EXPECT_EQ(0u, bed.printer.simulator().connectionCount());
    }
}

TEST(CardvigilConstruction, SocketUrisWithoutPortOrWithOptionsAreMonitored) {
    for (const char* tail : {"", "/?waiteof=false", "?contimeout=30"}) {
        // The queue names no device: the environment does.
        MonitorTestBed bed("Ostravine-CP40", "");
        const std::string uri = "socket://" + bed.printer.simulator().host() + tail;
        SCOPED_TRACE(uri);
        ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
        bed.printer.setStates({State::ready()});
        bed.errorsExpected = true;
        MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(std::string::npos, run.log.find("cannot be queried")) << run.log;
        EXPECT_EQ(std::vector<std::string>{"Status Monitor: exiting (no active jobs)"},
                  monitorLines(run.log));
        EXPECT_LT(0u, bed.printer.statusQueries());
    }
}

TEST(CardvigilConstruction, ADeviceNamedOnlyByTheEnvironmentCountsAsNamed) {
    MonitorTestBed bed("Ostravine-CP40", "");
    ScopedEnvironment deviceUri("DEVICE_URI", "lpd://192.0.2.9/queue");
    bed.errorsExpected = true;
    MonitorTestBed::Run run = bed.runProgram({"cards"});
    EXPECT_NE(std::string::npos, run.log.find("not monitoring\n"));
    EXPECT_TRUE(bed.sleeps.empty());
}

// A host the resolver cannot answer for now is a printer not found yet: the port is set up again
// every 2 seconds until it is found.
TEST(CardvigilConstruction, AnUnresolvedDeviceIsTriedAgainEveryTwoSeconds) {
    MonitorTestBed bed("Ostravine-CP40", "");
    bed.printer.setStates({State::ready()});
    ScriptedResolver resolver;
    resolver.point("cards.example", bed.printer.simulator().host(), 3);
    ScopedEnvironment deviceUri("DEVICE_URI", "socket://cards.example:9100");
    bed.errorsExpected = true;
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ((std::vector<unsigned>{2, 2, 2, 1, 1, 1, 1}), bed.sleeps);
    EXPECT_EQ(4u, linesStartingWith(run.log, {"DEBUG: created Cardvigil"}).size());
    EXPECT_EQ(3u, linesStartingWith(run.log, {"ERROR: Exception cardvigil: "}).size());
    EXPECT_EQ(std::vector<std::string>{"INFO: Ready"}, statusLines(run.log));
    EXPECT_EQ(std::vector<std::string>{"Status Monitor: exiting (no active jobs)"},
              monitorLines(run.log));
}

// Run by hand, outside a queue, no server knows the queue and DEVICE_URI is unset or empty: no
// printer will ever be named, and the monitor ends at once.
TEST(CardvigilConstruction, WithoutAnyDeviceUriTheMonitorEndsAtOnce) {
    for (const char* environment : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(environment ? "empty" : "unset");
        MonitorTestBed bed("Ostravine-CP40", "");
        ScopedEnvironment deviceUri("DEVICE_URI", environment);
        MonitorTestBed::Run run = bed.runProgram({"cards"});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_NE(std::string::npos,
                  run.log.find("DEBUG: Exception cardvigil: Unable to find DEVICE_URI\n"
                               "DEBUG: created Cardvigil\n"
                               "DEBUG: Status Monitor: the printer's device cannot be queried, "
                               "not monitoring\n"))
            << run.log;
        EXPECT_TRUE(bed.sleeps.empty());
        EXPECT_EQ(0u, bed.printer.simulator().connectionCount());
    }
}

TEST(CardvigilConstruction, AHostTheResolverCannotAnswerForNowIsTriedAgain) {
    MonitorTestBed bed("Ostravine-CP40", "");
    bed.printer.setStates({State::ready()});
    ScriptedResolver resolver;
    resolver.point("cards.example", bed.printer.simulator().host(), 1);
    ScopedEnvironment deviceUri("DEVICE_URI", "socket://cards.example:9100");
    bed.errorsExpected = true;
    MonitorTestBed::Run run = bed.runProgram({"cards", "debug"});
    EXPECT_EQ(0, run.exitStatus);
    ASSERT_FALSE(bed.sleeps.empty()) << run.log;
    EXPECT_EQ(2u, bed.sleeps.front());
    EXPECT_EQ(std::string::npos, run.log.find("not monitoring")) << run.log;
    EXPECT_EQ(std::vector<std::string>{"INFO: Ready"}, statusLines(run.log));
    EXPECT_EQ(2u, resolver.lookups("cards.example"));
}

TEST(CardvigilConstruction, UnreadableTextsEndTheMonitorWithoutAWord) {
    MonitorTestBed bed;
    ::unlink(bed.ppdPath.c_str());
    MonitorTestBed::Run run = bed.runProgram({"cards"});
    EXPECT_EQ(0, run.exitStatus);
    std::string pid = std::to_string(::getpid());
    EXPECT_EQ("DEBUG: Status Monitor: begin, pid=" + pid +
                  "\n"
                  "Status Monitor argv 0: cardvigil\n"
                  "Status Monitor argv 1: cards\n"
                  "DEBUG: created Cardvigil\n"
                  "DEBUG: before MonitorStatus\n"
                  "DEBUG: Status Monitor: finished, pid=" +
                  pid + "\n",
              run.log);
    EXPECT_EQ(0u, bed.printer.simulator().connectionCount());
}
