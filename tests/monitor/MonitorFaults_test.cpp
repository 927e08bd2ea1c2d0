// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InjectedLines.h"
#include "MonitorTestBed.h"

namespace {

using State = StatusPrinter::State;
using Jobs = FakeCupsServer::JobsAnswer;

} // namespace

TEST(CardvigilFaults, TheCupsServerGoingAwayEndsTheMonitorWithItsLine) {
    // Ends at the first Get-Jobs after the server went, whichever round that is.
    for (size_t goneAfterSleep : {1u, 2u, 3u}) {
        SCOPED_TRACE(goneAfterSleep);
        MonitorTestBed bed;
        bed.printer.setStates({State::printing()});
        bed.printer.setCardCounts({{1000}});
        bed.cups.answerGetJobs({Jobs::count(2)});
        bed.onSleep = [&](size_t sleep) {
            if (sleep == goneAfterSleep) {
                bed.cups.goAway();
            }
        };
        MonitorTestBed::Run run = bed.runProgram({"cards", "33"});
        EXPECT_EQ(0, run.exitStatus);
        std::vector<std::string> lines = monitorLines(run.log);
        ASSERT_FALSE(lines.empty()) << run.log;
        EXPECT_EQ(0u, lines.back().find("Status Monitor: exiting (failed get print job data) "))
            << lines.back();
        EXPECT_EQ(goneAfterSleep, bed.sleeps.size()) << run.log;
    }
}

// Every text the monitor takes from outside holds line breaks and CUPS control lines after a
// good part: its arguments (the status the filter read from the printer), the CUPS server's
// language and error text, and the printer's status replies. The monitor uses the good parts,
// and everything else stays inside the lines of standard error that carry it.
TEST(CardvigilFaults, OutsideTextNeverStartsALineOfStandardError) {
    for (const std::string& lineBreak : injectionLineBreaks()) {
        const std::string tail = injectionTail(lineBreak);
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        MonitorTestBed bed;
        bed.cups.setLanguage("fr" + tail);
        // The language query, two rounds (the second asks the printer for its status), then a
        // refused Get-Jobs request ends the run.
        bed.cups.answerGetJobs({Jobs::count(1), Jobs::count(1), Jobs::count(1),
                                Jobs::failure(0x0400, "Bad request" + tail)});
        bed.printer.setStates({State::raw("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,33" + tail + ";")});
        MonitorTestBed::Run run = bed.runProgram({"cards", "33" + tail, "further" + tail});
        EXPECT_EQ(0, run.exitStatus);
        for (const char* shown : {"Status Monitor argv 2: 33", "Status Monitor argv 3: further",
                                  "CUPS language = fr", "INFO: ",
                                  "Status Monitor: exiting (failed get print job data) Bad "
                                  "request"}) {
            EXPECT_NE(std::string::npos, run.log.find(shown)) << shown << "\n" << run.log;
        }
        EXPECT_EQ(std::vector<std::string>(), stderrFaultsIn(run.log)) << run.log;
    }
}

// Every text from outside that the monitor writes into a line of standard error, 5,000 bytes long
// with a control line where cupsd would cut that line and terminal control: each line stays
// below cupsd's buffer and holds no control byte.
TEST(CardvigilFaults, LongOutsideTextNeverStartsALineOfStandardError) {
    struct Case {
        std::string label;
        std::string before; // the line's text before the outside text
        std::function<MonitorTestBed::Run(const std::string& text)> run;
    };
    // deviceHost: the queue's device is socket://<text> instead of the printer.
    const auto withBed =
        [](const std::function<void(MonitorTestBed&, const std::string&)>& set,
           const std::function<std::vector<std::string>(const std::string&)>& arguments,
           bool deviceHost = false) {
            return [set, arguments, deviceHost](const std::string& text) {
                const std::string uri = "socket://" + text;
                MonitorTestBed bed("Ostravine-CP40", deviceHost ? uri.c_str() : nullptr);
                bed.errorsExpected = true;
                bed.printer.setStates({State::printing()});
                bed.printer.setCardCounts({{1000}});
                // A refused Get-Jobs request ends the run.
                bed.cups.answerGetJobs({Jobs::count(1), Jobs::failure(0x0400, "Bad request")});
                set(bed, text);
                return bed.runProgram(arguments(text));
            };
        };
    const auto nothing = [](MonitorTestBed&, const std::string&) {};
    const auto plainArguments = [](const std::string&) {
        return std::vector<std::string>{"cards", "33"};
    };
    const Case cases[] = {
        {"status argument", "Status Monitor argv 2: ",
         withBed(nothing,
                 [](const std::string& text) {
                     return std::vector<std::string>{"cards", text};
                 })},
        {"CUPS server language", "CUPS language = ",
         withBed([](MonitorTestBed& bed, const std::string& text) { bed.cups.setLanguage(text); },
                 plainArguments)},
        {"CUPS server error text", "Status Monitor: exiting (failed get print job data) ",
         withBed(
             [](MonitorTestBed& bed, const std::string& text) {
                 bed.cups.answerGetJobs({Jobs::count(1), Jobs::failure(0x0400, text)});
             },
             plainArguments)},
        {"device URI", "DEBUG: Exception cardvigil: The printer cannot be queried at \"socket://",
         withBed(nothing, plainArguments, true)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const MonitorTestBed::Run run = test.run(overlongText(test.before.size()));
        EXPECT_NE(std::string::npos, run.log.find(test.before)) << run.log;
        EXPECT_EQ(std::vector<std::string>(), stderrFaultsIn(run.log));
    }
}
