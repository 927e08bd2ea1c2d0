// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
