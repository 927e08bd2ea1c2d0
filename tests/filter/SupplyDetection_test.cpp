// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "PrinterQueries.h"
#include "ScriptedResolver.h"
#include "SimulatedPrinter.h"
#include "SupplyDetection.h"
#include "SupplyReplyTexts.h"

namespace {

using Queries = std::vector<std::vector<uint8_t>>;

// Restarts the search one character after each hit, so overlapping matches count too. For example,
// "aaa" holds "aa" twice.
size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// SetUp and TearDown reset the globals that the steps share: the settings, the queue name, the
// status, the unqueryable flag and the announced defaults. Without this, one test's announcements
// or failures would carry into the next. sim gives each test its own simulated printer, reached
// through DEVICE_URI.
class SupplyDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        printerName = "cards";
        printerStatus.clear();
        printerUnqueryable = false;
        // announcedDefaults remembers the values already printed. Clearing it makes each test
        // start as a new job, so its first detection prints its PPD lines.
        announcedDefaults.clear();
    }
    void TearDown() override {
        clearSettings();
        printerName.clear();
        printerStatus.clear();
        printerUnqueryable = false;
        announcedDefaults.clear();
    }

    // Runs a step and keeps its CUPS status lines.
    bool run(bool (*step)()) {
        bool result = false;
        // stderrOf only takes a callable, so the step's result is stored from inside the lambda.
        // The captured text is cut down to CUPS status lines and kept in lines for the test to
        // compare.
        lines = statusLinesOf(stderrOf([&] { result = step(); }));
        return result;
    }

    SimulatedPrinter sim;
    std::string lines;
};

} // namespace

// Each step checks its own switch. "False" and an empty value switch ribbon and laminate off,
// "Yes" does not switch the status step on, and resolution is left unset. A step that is off
// returns true and prints nothing.
TEST_F(SupplyDetectionTest, StepsThatAreSwitchedOffAskNothing) {
    setPropertyValue(eRibbonAutoDetect, "False");
    setPropertyValue(eLamAutoDetect, "");
    setPropertyValue(eCardvigilitor, "Yes");
    for (bool (*step)() : {checkRibbonAutoDetect, checkLaminateAutoDetect,
                           checkPrintResolutionAutoDetect, checkPrinterStatus}) {
        EXPECT_TRUE(run(step));
        EXPECT_EQ("", lines);
    }
    // No query reached the simulator. printerStatus stays empty rather than "32", because the
    // ready value comes only from a status step that runs.
    EXPECT_TRUE(sim.printer.queries().empty());
    EXPECT_EQ("", printerStatus);
}

TEST_F(SupplyDetectionTest, ADetectedRibbonReplacesTheSettingAndIsAnnounced) {
    setPropertyValue(eRibbonAutoDetect, "true");
    setPropertyValue(eRibbon, "KO");
    // Code 7 is "YMCKO" in the ribbon table. The detected name overwrites the KO setting and is
    // printed as a PPD default line.
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    EXPECT_TRUE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\n", lines);
    EXPECT_STREQ("YMCKO", getPropertyValueString(eRibbon));
    // Without reverse imaging the film is not asked for.
    EXPECT_EQ(Queries{ribbonQuery()}, sim.printer.queries());
}

TEST_F(SupplyDetectionTest, RibbonAnswersThatAreRefused) {
    struct Case {
        const char* reply;
        std::string lines;
    };
    // Code 17 has no row and code 32 is the "Unknown" row, so both are refused as an invalid type.
    // A reply without ribbon data gives the query failure line instead. In every case the step
    // fails and the setting stays KO.
    const Case cases[] = {
        {"CMD_SUCCESSFUL Ribbon Info:0,0,0,17;", "CRIT: Invalid ribbon type (Unknown).\n"},
        {"CMD_SUCCESSFUL Ribbon Info:0,0,0,32;", "CRIT: Invalid ribbon type (Unknown).\n"},
        {"CMD_FAILED", "CRIT: Unable to query printer for ribbon type.\n"},
    };
    setPropertyValue(eRibbonAutoDetect, "True");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The setting is reset for each case, so a case cannot pass on a value left behind by the
        // case before it.
        setPropertyValue(eRibbon, "KO");
        sim.replies.set(ribbonQuery(), c.reply);
        EXPECT_FALSE(run(checkRibbonAutoDetect));
        EXPECT_EQ(c.lines, lines);
        EXPECT_STREQ("KO", getPropertyValueString(eRibbon));
    }
}

TEST_F(SupplyDetectionTest, WithReverseImagingTheFilmIsAskedForWhateverTheRibbonAnswered) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "reverseimaging");
    // Only the film has a reply. The ribbon query goes unanswered, yet the film is still asked and
    // announced, and the step fails because the ribbon failed.
    sim.replies.set(filmQuery(), filmReply(2));
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("CRIT: Unable to query printer for ribbon type.\n"
              "PPD: DefaultFilm=Holographic\n",
              lines);
    EXPECT_STREQ("Holographic", getPropertyValueString(eFilm));
    // The unanswered ribbon query is sent three times before the film query follows.
    EXPECT_EQ((Queries{ribbonQuery(), ribbonQuery(), ribbonQuery(), filmQuery()}),
              sim.printer.queries());
    // Both answered: one connection serves the step.
    sim.replies.set(ribbonQuery(), ribbonReply(13));
    sim.replies.set(filmQuery(), filmReply(3));
    // With both queries answered, the step must open exactly one new connection for the ribbon and
    // film queries together.
    unsigned connections = sim.printer.connectionCount();
    EXPECT_TRUE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO_Half\nPPD: DefaultFilm=HighDurableClear\n", lines);
    EXPECT_EQ(connections + 1, sim.printer.connectionCount());
}

// A step asks its queries on one connection as long as the printer keeps it; a printer that
// closes or resets it after each answer, or answers with a byte too many, is asked on a new one.
TEST_F(SupplyDetectionTest, EveryQueryOfAStepIsAnsweredWhateverThePrinterDoesWithTheConnection) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "ReverseImaging");
    setPropertyValue(eLamAutoDetect, "True");
    sim.replies.set(ribbonQuery(), ribbonReply(13));
    sim.replies.set(filmQuery(), filmReply(2));
    sim.replies.set(laminateQuery(0), laminateReply(7));
    // Code -1 is "None" in the table used when no laminator device is set.
    sim.replies.set(laminateQuery(1), laminateReply(-1));
    // Each connection habit of the simulator is tried in turn, and the expected lines are the same
    // for every habit.
    for (PrinterSimulator::AfterAnswer habit : PrinterSimulator::EVERY_AFTER_ANSWER) {
        SCOPED_TRACE(static_cast<int>(habit));
        sim.printer.setAfterAnswer(habit);
        // A job of its own.
        announcedDefaults.clear();
        EXPECT_TRUE(run(checkRibbonAutoDetect));
        EXPECT_EQ("PPD: DefaultRibbon=YMCKO_Half\nPPD: DefaultFilm=Holographic\n", lines);
        EXPECT_TRUE(run(checkLaminateAutoDetect));
        EXPECT_EQ("PPD: DefaultLamType1=HolographicFilm\nPPD: DefaultLamType2=None\n", lines);
    }
}

// Detection is repeated until the printer names everything; each value is announced once, and
// again only when the printer names another.
TEST_F(SupplyDetectionTest, RepeatedDetectionAnnouncesAValueOnlyWhenItIsNew) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "ReverseImaging");
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    const std::string noFilm = "CRIT: Unable to query printer for film type.\n";
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\n" + noFilm, lines);
    // The same ribbon again is not announced a second time; only the film failure is printed.
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ(noFilm, lines);
    sim.replies.set(ribbonQuery(), ribbonReply(8));
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKOK\n" + noFilm, lines);
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    sim.replies.set(filmQuery(), filmReply(1));
    // Code 7 is announced again because it differs from the last ribbon announced, YMCKOK. With
    // the film now answered, the step succeeds.
    EXPECT_TRUE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\nPPD: DefaultFilm=Clear\n", lines);
    EXPECT_STREQ("YMCKO", getPropertyValueString(eRibbon));
}

TEST_F(SupplyDetectionTest, AFilmWithoutAnswerFailsTheStep) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "ReverseImaging");
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\nCRIT: Unable to query printer for film type.\n", lines);
}

TEST_F(SupplyDetectionTest, APrinterNotFoundYetIsReportedByEachQueryOfTheStepOnOneLine) {
    ScriptedResolver resolver;
    // The lines below expect every lookup in this test to fail with a temporary name resolution
    // error, which counts as a printer not found yet.
    resolver.point("cards.example", sim.printer.host(), 1000);
    ScopedEnvironment deviceUri("DEVICE_URI", "socket://cards.example:9100");
    const std::string notFound = "The printer is not found yet at \"socket://cards.example:9100\": "
                                 "host \"cards.example\" does not resolve (Temporary failure in "
                                 "name resolution).\n";
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "ReverseImaging");
    // The output is captured directly rather than through run, so that the raw text can also be
    // checked for empty lines.
    std::string text = stderrOf([&] { EXPECT_FALSE(checkRibbonAutoDetect()); });
    // The ribbon step's two queries, ribbon and then film, each report the not-found error
    // followed by their own failure line.
    EXPECT_EQ("CRIT: Exception print ribbon auto detect: " + notFound +
                  "CRIT: Unable to query printer for ribbon type.\n"
                  "CRIT: Exception transfer film auto detect: " +
                  notFound + "CRIT: Unable to query printer for film type.\n",
              statusLinesOf(text));
    // No empty line after an exception's line.
    EXPECT_EQ(std::string::npos, text.find("\n\n")) << text;

    setPropertyValue(eLamAutoDetect, "True");
    EXPECT_FALSE(run(checkLaminateAutoDetect));
    // Both laminators are asked, so the exception line and the failure line appear twice.
    EXPECT_EQ(2u, countOf(lines, "CRIT: Exception laminate auto detect: " + notFound +
                                     "CRIT: Unable to query printer for laminate type.\n"));
    setPropertyValue(eResAutoDetect, "True");
    EXPECT_FALSE(run(checkPrintResolutionAutoDetect));
    // The exception line of the resolution step carries the "print ribbon auto detect" label.
    EXPECT_EQ(1u, countOf(lines, "CRIT: Exception print ribbon auto detect: " + notFound));
    setPropertyValue(eCardvigilitor, "True");
    EXPECT_FALSE(run(checkPrinterStatus));
    EXPECT_EQ(1u, countOf(lines, "CRIT: Exception printer status: " + notFound));
    // A failed status query leaves the ready value "32". printerUnqueryable stays false, since a
    // host that is not found yet may resolve later, and no query reached the simulator.
    EXPECT_EQ("32", printerStatus);
    EXPECT_FALSE(printerUnqueryable);
    EXPECT_TRUE(sim.printer.queries().empty());
}

TEST_F(SupplyDetectionTest, ADeviceThatCannotBeQueriedIsReportedOnceAndEveryStepGivesUp) {
    struct Case {
        const char* uri; // DEVICE_URI; none from the server
        const char* why;
    };
    // Each row is a DEVICE_URI that can never be queried. why is the reason expected in the error,
    // and it is null when the variable is unset or empty.
    const Case cases[] = {
        // A filter run by hand: no device at all.
        {nullptr, nullptr},
        {"", nullptr},
        {"lpd://192.0.2.5/queue", "its scheme has no query port"},
        {"ipp://192.0.2.9/ipp/print", "its scheme has no query port"},
        {"ipps://192.0.2.9/ipp/print", "its scheme has no query port"},
        {"dnssd://Card%20Printer._pdl-datastream._tcp.local/?uuid=4509a320",
         "its scheme has no query port"},
        {"socket://printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        {"socket://:9100", "it names no host"},
        {"usb://Maker/Model", "it names no model or no serial number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri ? c.uri : "(unset)");
        // The flag is reset for each case, because it is what makes the later steps give up
        // silently after the first one reports.
        printerUnqueryable = false;
        printerStatus.clear();
        ScopedEnvironment deviceUri("DEVICE_URI", c.uri);
        for (RIP_SETTING on : {eRibbonAutoDetect, eLamAutoDetect, eResAutoDetect, eCardvigilitor}) {
            setPropertyValue(on, "True");
        }
        setPropertyValue(eTechnology, "ReverseImaging");
        setPropertyValue(eRibbon, "KO");
        std::string all;
        for (bool (*step)() : {checkRibbonAutoDetect, checkLaminateAutoDetect,
                               checkPrintResolutionAutoDetect, checkPrinterStatus}) {
            // Each step returns true: when the device cannot be queried the steps give up without
            // failing the job.
            EXPECT_TRUE(run(step));
            all += lines;
        }
        // All four steps together print exactly one line: either "cannot be queried" with its
        // reason, or "Unable to find DEVICE_URI" when no URI is set.
        EXPECT_EQ(c.why ? std::string("ERROR: The printer cannot be queried at \"") + c.uri +
                              "\": " + c.why + ".\n"
                        : std::string("ERROR: Unable to find DEVICE_URI\n"),
                  all);
        // The status falls back to "32" and the ribbon setting keeps KO.
        EXPECT_EQ("32", printerStatus);
        EXPECT_STREQ("KO", getPropertyValueString(eRibbon));
    }
    EXPECT_TRUE(sim.printer.queries().empty());
}

TEST_F(SupplyDetectionTest, AHostNotResolvedYetIsAskedForAgainAsASilentPrinterIs) {
    ScriptedResolver resolver;
    // Here the first lookup fails and a later one resolves to the simulator, as the two lookups
    // counted below show.
    resolver.point("cards.example", sim.printer.host(), 1);
    ScopedEnvironment deviceUri("DEVICE_URI", "socket://cards.example:9100");
    setPropertyValue(eRibbonAutoDetect, "True");
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    // The step fails, to be run again.
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("CRIT: Exception print ribbon auto detect: The printer is not found yet at "
              "\"socket://cards.example:9100\": host \"cards.example\" does not resolve "
              "(Temporary failure in name resolution).\n"
              "CRIT: Unable to query printer for ribbon type.\n",
              lines);
    EXPECT_FALSE(printerUnqueryable);
    // The second run resolves the host and detects the ribbon.
    EXPECT_TRUE(run(checkRibbonAutoDetect));
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\n", lines);
    // Every later step uses the addresses found.
    EXPECT_TRUE(run(checkRibbonAutoDetect));
    // The third run reuses the address already found: still two lookups, and only two queries,
    // since the first run never connected.
    EXPECT_EQ(Queries(2, ribbonQuery()), sim.printer.queries());
    EXPECT_EQ(2u, resolver.lookups("cards.example"));
}

TEST_F(SupplyDetectionTest, HostsAreTakenFromUrisWithoutPortOrWithPathAndOptions) {
    setPropertyValue(eRibbonAutoDetect, "True");
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    const std::string host = sim.printer.host();
    // These URIs have no port, a path with options, and options only. Each must still lead to the
    // simulator, as the three queries below show.
    for (const std::string& uri : {"socket://" + host, "socket://" + host + "/?waiteof=false",
                                   "socket://" + host + "?contimeout=30"}) {
        SCOPED_TRACE(uri);
        ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
        // A queue and job of its own.
        announcedDefaults.clear();
        EXPECT_TRUE(run(checkRibbonAutoDetect));
        EXPECT_EQ("PPD: DefaultRibbon=YMCKO\n", lines);
    }
    EXPECT_EQ(Queries(3, ribbonQuery()), sim.printer.queries());
}

TEST_F(SupplyDetectionTest, BothLaminatorsAreAlwaysAsked) {
    setPropertyValue(eLamAutoDetect, "True");
    sim.replies.set(laminateQuery(0), laminateReply(7));
    // Only laminator 1 answers. It is announced and stored, while the failure of laminator 2 fails
    // the step and leaves eLamType2 unset.
    EXPECT_FALSE(run(checkLaminateAutoDetect));
    EXPECT_EQ("PPD: DefaultLamType1=HolographicFilm\n"
              "CRIT: Unable to query printer for laminate type.\n",
              lines);
    EXPECT_STREQ("HolographicFilm", getPropertyValueString(eLamType1));
    EXPECT_EQ(nullptr, getPropertyValueString(eLamType2));

    // Now only laminator 2 answers: laminator 1 reports the failure, and laminator 2 is announced
    // as "None".
    sim.replies.clear(laminateQuery(0));
    sim.replies.set(laminateQuery(1), laminateReply(-1));
    EXPECT_FALSE(run(checkLaminateAutoDetect));
    EXPECT_EQ("CRIT: Unable to query printer for laminate type.\n"
              "PPD: DefaultLamType2=None\n",
              lines);

    // Code 2 has no row in the default laminate table, so it gives "Unknown" and is refused.
    // Laminator 2 still answers "None", which was already announced.
    sim.replies.set(laminateQuery(0), laminateReply(2));
    EXPECT_FALSE(run(checkLaminateAutoDetect));
    // The second laminate is the one already announced.
    EXPECT_EQ("CRIT: Invalid laminate type (Unknown).\n", lines);

    // With the Solvane laminator the same code 2 reads as "HoloZephelFull", so the step succeeds.
    setPropertyValue(eLaminatorDevice, "Solvane");
    EXPECT_TRUE(run(checkLaminateAutoDetect));
    EXPECT_EQ("PPD: DefaultLamType1=HoloZephelFull\n", lines);
}

TEST_F(SupplyDetectionTest, TheResolutionIsAnnouncedOnly) {
    setPropertyValue(eResAutoDetect, "True");
    struct Case {
        const char* reply;
        bool detected;
        std::string lines;
    };
    // A success reply with no PR field gives 300dpi, as code 0 does. PR:1 gives 600dpi, and PR:2
    // has no row and is refused. A reply lacking CMD_SUCCESSFUL counts as a failed query.
    const Case cases[] = {
        {"CMD_SUCCESSFUL", true, "PPD: DefaultResolution=300dpi\n"},
        {"CMD_SUCCESSFUL PR:1", true, "PPD: DefaultResolution=600dpi\n"},
        {"CMD_SUCCESSFUL PR:2", false, "CRIT: Invalid resolution type (Unknown).\n"},
        {"PR:1", false, "CRIT: Unable to query printer for resolution type.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        sim.replies.set(resolutionQuery(), c.reply);
        EXPECT_EQ(c.detected, run(checkPrintResolutionAutoDetect));
        EXPECT_EQ(c.lines, lines);
    }
}

TEST_F(SupplyDetectionTest, TheStatusForTheMonitor) {
    setPropertyValue(eCardvigilitor, "TRUE");
    // The status text is stored in printerStatus as it is, and no PPD line is printed.
    sim.replies.set(statusQuery(), statusReply("1024"));
    EXPECT_TRUE(run(checkPrinterStatus));
    EXPECT_EQ("", lines);
    EXPECT_EQ("1024", printerStatus);
    // Any text is taken as it is; the monitor reads it.
    sim.replies.set(statusQuery(), statusReply("Unknown"));
    EXPECT_TRUE(run(checkPrinterStatus));
    EXPECT_EQ("Unknown", printerStatus);
    // Without an answer the printer counts as ready.
    sim.replies.set(statusQuery(), "CMD_SUCCESSFUL ERR:0,0,0,4");
    EXPECT_FALSE(run(checkPrinterStatus));
    EXPECT_EQ("CRIT: Unable to query printer for status type.\n", lines);
    EXPECT_EQ("32", printerStatus);
}

TEST_F(SupplyDetectionTest, APortFailureIsAnEmptyAnswer) {
    // This simulator refuses connections. The step reports the connect exception and then the same
    // failure line that a missing answer gives.
    auto refusing = PrinterSimulator::refusing();
    std::string uri = "socket://" + refusing->host() + ":9100";
    ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
    setPropertyValue(eRibbonAutoDetect, "True");
    EXPECT_FALSE(run(checkRibbonAutoDetect));
    EXPECT_EQ("CRIT: Exception occurred: Failed to connect to socket\n"
              "CRIT: Unable to query printer for ribbon type.\n",
              lines);
}
