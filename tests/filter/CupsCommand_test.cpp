// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CupsCommand.h"
#include "FilterTestSupport.h"
#include "PrinterQueries.h"
#include "RecordedSleeps.h"
#include "SimulatedPrinter.h"
#include "SupplyReplyTexts.h"
#include "TemporaryDirectory.h"

namespace {

using Queries = std::vector<std::vector<uint8_t>>;

// Fixture that runs cupsCommand on a written command file while a SimulatedPrinter answers the
// supply queries and RecordedSleeps records any waits; `lines` keeps only the CUPS status lines of
// what the run wrote to standard error.
class CupsCommandTest : public ::testing::Test {
protected:
    // Every test starts with the ribbon, laminate and resolution auto-detect switches on, so
    // AutoConfigure asks all four questions. The queue name is set, and the set of defaults
    // already announced is emptied, so one test's announcements cannot suppress another's.
    void SetUp() override {
        clearSettings();
        printerName = "cards";
        announcedDefaults.clear();
        setPropertyValue(eRibbonAutoDetect, "True");
        setPropertyValue(eLamAutoDetect, "True");
        setPropertyValue(eResAutoDetect, "True");
    }
    void TearDown() override {
        clearSettings();
        printerName.clear();
        announcedDefaults.clear();
    }

    // Runs a command file of the given text and keeps its CUPS status lines.
    void runCommands(const std::string& text) {
        const std::string path = directory.file("commands");
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
        // before cupsFileOpen reads the file.
        std::ofstream(path) << text;
        cups_file_t* file = cupsFileOpen(path.c_str(), "r");
        ASSERT_NE(nullptr, file);
        lines = statusLinesOf(stderrOf([&] { cupsCommand(file); }));
        cupsFileClose(file);
    }

    TemporaryDirectory directory;
    SimulatedPrinter sim;
    RecordedSleeps sleeps;
    std::string lines;
};

// What one AutoConfigure announces with the first test's replies: ribbon code 7 becomes YMCKO,
// laminator 0 code 0 becomes ClearFilm, laminator 1 code -1 becomes None, and PR:1 becomes 600dpi.
const char DETECTED[] = "PPD: DefaultRibbon=YMCKO\n"
                        "PPD: DefaultLamType1=ClearFilm\n"
                        "PPD: DefaultLamType2=None\n"
                        "PPD: DefaultResolution=600dpi\n";

} // namespace

// The file holds AutoConfigure three times, in mixed, lower and upper case, the last with a
// trailing word. The blank line, the comment line and the header line produce no output, and only
// Clean is reported.
TEST_F(CupsCommandTest, AutoConfigureInAnyLetterCaseDetectsTheSuppliesAndTheResolution) {
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    sim.replies.set(laminateQuery(0), laminateReply(0));
    sim.replies.set(laminateQuery(1), laminateReply(-1));
    sim.replies.set(resolutionQuery(), "CMD_SUCCESSFUL PR:1");
    runCommands("#CUPS-COMMAND\n"
                "AutoConfigure\n"
                "\n"
                "# a comment\n"
                "autoconfigure\n"
                "Clean\n"
                "AUTOCONFIGURE now\n");
    // The printer is asked each time; what it names is announced once.
    EXPECT_EQ(std::string(DETECTED) + "ERROR: Invalid printer command \"Clean\"!\n", lines);
    // The order in which one AutoConfigure asks; the expected list repeats it once for each of the
    // three AutoConfigure lines.
    Queries once = {ribbonQuery(), laminateQuery(0), laminateQuery(1), resolutionQuery()};
    Queries all;
    for (int i = 0; i < 3; ++i) {
        all.insert(all.end(), once.begin(), once.end());
    }
    EXPECT_EQ(all, sim.printer.queries());
    EXPECT_STREQ("YMCKO", getPropertyValueString(eRibbon));
}

// Only the resolution has a reply, and PR:2 maps to no known resolution, so all four detections
// fail with CRIT lines; an empty list of recorded sleeps shows that no wait comes between the
// tries.
TEST_F(CupsCommandTest, EachDetectionIsTriedOnceWithoutWaiting) {
    sim.replies.set(resolutionQuery(), "CMD_SUCCESSFUL PR:2");
    runCommands("AutoConfigure\n");
    EXPECT_EQ("CRIT: Unable to query printer for ribbon type.\n"
              "CRIT: Unable to query printer for laminate type.\n"
              "CRIT: Unable to query printer for laminate type.\n"
              "CRIT: Invalid resolution type (Unknown).\n",
              lines);
    EXPECT_TRUE(sleeps.seconds().empty());
}

// A rejected command is named by its first word only: "PrintSelfTestPage 1" is reported without
// its argument.
TEST_F(CupsCommandTest, OtherCommandsAreReportedAndAskNothing) {
    runCommands("Clean\nReportLevels\nPrintSelfTestPage 1\n");
    EXPECT_EQ("ERROR: Invalid printer command \"Clean\"!\n"
              "ERROR: Invalid printer command \"ReportLevels\"!\n"
              "ERROR: Invalid printer command \"PrintSelfTestPage\"!\n",
              lines);
    EXPECT_TRUE(sim.printer.queries().empty());
}

TEST_F(CupsCommandTest, WithDetectionSwitchedOffAutoConfigureAsksNothing) {
    // Clearing the settings also switches off the three auto-detect rows set in SetUp, so
    // AutoConfigure has nothing to detect.
    clearSettings();
    runCommands("AutoConfigure\n");
    EXPECT_EQ("", lines);
    EXPECT_TRUE(sim.printer.queries().empty());
}
