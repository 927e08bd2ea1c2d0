// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "FilterTestSupport.h"
#include "FrontEndLog.h"
#include "ModelDescription.h"
#include "ModelFiles.h"
#include "PrinterQueries.h"
#include "PrinterSetup.h"
#include "RecordedSleeps.h"
#include "SimulatedPrinter.h"
#include "SupplyReplyTexts.h"
#include "TemporaryDirectory.h"

namespace {

using Queries = std::vector<std::vector<uint8_t>>;

// Path of the sample model file under RDF_DATA_DIR. SetUp points eXmlFilename at it, and the tests
// that read values back from the core need it to hold the model named "Ostravine CP40", the nick
// name that SetUp sets.
const std::string SAMPLE_MODELS = std::string(RDF_DATA_DIR) + "/printer-models.xml";

// The settings a queue of the sample model starts a job with, and the globals of a fresh
// filter process; the job's temporary directory is a directory of the test's own.
class PrinterSetupTest : public ::testing::Test {
protected:
    // Every test starts from the same globals, because initPrinter and the helpers read and write
    // shared globals rather than fixture members. The settings table is cleared and refilled with
    // the model, nick name and model file. The printer name, status, query flag, announced
    // defaults, model text and exit code are reset. The printer name "cards" is the one that
    // appears in the model-file error lines checked later.
    void SetUp() override {
        clearSettings();
        setPropertyValue(eModelName, "Ostravine CP40");
        setPropertyValue(eNickName, "Ostravine CP40");
        setPropertyValue(eXmlFilename, SAMPLE_MODELS.c_str());
        printerName = "cards";
        printerStatus.clear();
        printerUnqueryable = false;
        announcedDefaults.clear();
        xmlProperties.clear();
        gExitCode = 0;
        // A fresh anonymous spool stream for initPrinter. The standard library deletes it when
        // TearDown closes it.
        spool = std::tmpfile();
    }
    // Releases the handle that a successful initPrinter leaves behind. Logging is stopped while
    // the handle still exists, then the handle is destroyed and ghRDF is set to null, so the next
    // test's checks on ghRDF see no leftover core.
    void TearDown() override {
        if (ghRDF) {
            stopLogging(ghRDF);
            RdfDestroyHandle(ghRDF);
            ghRDF = nullptr;
        }
        std::fclose(spool);
        clearSettings();
        printerName.clear();
        printerStatus.clear();
        printerUnqueryable = false;
        announcedDefaults.clear();
        xmlProperties.clear();
        gExitCode = 0;
    }

    // Runs initPrinter and keeps its CUPS status lines.
    void init() {
        // stderrOf captures what initPrinter writes to standard error while it runs. The kept
        // lines are compared whole, each ending in a newline, so an extra or reordered line fails
        // a test.
        lines = statusLinesOf(stderrOf([&] { initPrinter(spool); }));
    }

    // Reads a property back from the core through ghRDF, so it may only be called once a handle
    // exists. size tells the core the buffer has 256 bytes. A non-zero result is recorded as a
    // failure, but the buffer is still returned, empty if the core wrote nothing.
    std::string coreValue(const char* category, const char* property) {
        char value[256] = "";
        unsigned size = sizeof value;
        EXPECT_EQ(0, RdfGetPropertyValue(ghRDF, category, property, value, &size));
        return value;
    }

    // Declared before tmpdir so that it is built first. TMPDIR points at it for the fixture's
    // life, and the tests look there for the job log printjob.log.
    TemporaryDirectory jobDirectory;
    ScopedEnvironment tmpdir{"TMPDIR", jobDirectory.path().c_str()};
    // Each test sets the reply for each query and reads back, in order, the queries the printer
    // received.
    SimulatedPrinter sim;
    FILE* spool = nullptr;
    std::string lines;
};

} // namespace

// Every reply is known at the first ask, so there is no pause. Ribbon code 8 is announced as
// YMCKOK, laminate code 3 as Veltrax_06, and -1 for the second laminate gives None.
TEST_F(PrinterSetupTest, TheCoreGetsTheDetectedSuppliesAndTheDocumentStarts) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eLamAutoDetect, "True");
    setPropertyValue(eCardvigilitor, "True");
    setPropertyValue(eRibbon, "KO");
    setPropertyValue(ePageSize, "CR79");
    sim.replies.set(ribbonQuery(), ribbonReply(8));
    sim.replies.set(laminateQuery(0), laminateReply(3));
    sim.replies.set(laminateQuery(1), laminateReply(-1));
    sim.replies.set(statusQuery(), statusReply("32"));
    RecordedSleeps sleeps;
    init();
    ASSERT_NE(nullptr, ghRDF);
    EXPECT_EQ(0, gExitCode);
    EXPECT_EQ("PPD: DefaultRibbon=YMCKOK\n"
              "PPD: DefaultLamType1=Veltrax_06\n"
              "PPD: DefaultLamType2=None\n",
              lines);
    EXPECT_TRUE(sleeps.seconds().empty());
    EXPECT_EQ("32", printerStatus);
    // Detection comes before the status, and the status before the settings go to the core.
    EXPECT_EQ((Queries{ribbonQuery(), laminateQuery(0), laminateQuery(1), statusQuery()}),
              sim.printer.queries());
    // The detected ribbon replaces the queue's own "KO" before the settings reach the core. The
    // page size goes through unchanged.
    EXPECT_EQ("YMCKOK", coreValue("DeviceOptions", "RibbonType"));
    EXPECT_EQ("Veltrax_06", coreValue("Lamination1", "Type"));
    EXPECT_EQ("CR79", coreValue("Card", "Size"));
    // The document runs on the spool file.
    EXPECT_EQ(0, RdfEndDocument(ghRDF));
}

// No auto-detect or status setting is on, so only the log is created. Its permission bits, masked
// with 0777 to drop the file-type bits, must be 0600, and nothing is written to it.
TEST_F(PrinterSetupTest, TheJobLogIsCreatedPrivateInTheJobsDirectoryAndStaysEmpty) {
    init();
    ASSERT_NE(nullptr, ghRDF);
    EXPECT_EQ("", lines);
    struct stat info {};
    ASSERT_EQ(0, ::stat(jobDirectory.file("printjob.log").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_EQ(0, info.st_size);
    // Switched off, the printer is not asked at all.
    EXPECT_TRUE(sim.printer.queries().empty());
    EXPECT_EQ("", printerStatus);
}

// The pause callback receives the number of pauses so far. Traced: code 17 is refused after one
// query. The first pause switches the reply to "busy", which draws three queries and a CRIT line.
// The second pause switches to code 7, and the fifth query names YMCKO. That makes two five-second
// pauses.
TEST_F(PrinterSetupTest, TheRibbonIsAskedForEveryFiveSecondsUntilThePrinterNamesIt) {
    setPropertyValue(eRibbonAutoDetect, "True");
    sim.replies.set(ribbonQuery(), ribbonReply(17));
    RecordedSleeps sleeps([&](size_t count) {
        if (count == 1) {
            sim.replies.set(ribbonQuery(), "busy");
        } else if (count == 2) {
            sim.replies.set(ribbonQuery(), ribbonReply(7));
        }
    });
    init();
    EXPECT_EQ((std::vector<unsigned>{5, 5}), sleeps.seconds());
    EXPECT_EQ("CRIT: Invalid ribbon type (Unknown).\n"
              "CRIT: Unable to query printer for ribbon type.\n"
              "PPD: DefaultRibbon=YMCKO\n",
              lines);
    // One query for the refused code, three for the reply without an answer, one more.
    EXPECT_EQ(Queries(5, ribbonQuery()), sim.printer.queries());
    EXPECT_EQ("YMCKO", coreValue("DeviceOptions", "RibbonType"));
}

// The ribbon is named at the first ask and announced once. The film query has no reply until the
// second pause sets code 1. It therefore fails twice, each failure followed by a five-second
// pause, before Clear is announced.
TEST_F(PrinterSetupTest, WithReverseImagingTheRibbonIsAnnouncedOnceWhileTheFilmIsAskedAgain) {
    setPropertyValue(eRibbonAutoDetect, "True");
    setPropertyValue(eTechnology, "ReverseImaging");
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    RecordedSleeps sleeps([&](size_t count) {
        if (count == 2) {
            sim.replies.set(filmQuery(), filmReply(1));
        }
    });
    init();
    EXPECT_EQ((std::vector<unsigned>{5, 5}), sleeps.seconds());
    EXPECT_EQ("PPD: DefaultRibbon=YMCKO\n"
              "CRIT: Unable to query printer for film type.\n"
              "CRIT: Unable to query printer for film type.\n"
              "PPD: DefaultFilm=Clear\n",
              lines);
    EXPECT_EQ("Clear", coreValue("DeviceOptions", "TransferFilmType"));
}

// The first laminate is named at once and announced once. The second has no reply until the first
// pause sets code 6, so one CRIT line and one five-second pause come between the two
// announcements.
TEST_F(PrinterSetupTest, TheLaminatesAreAskedForUntilBothAreNamed) {
    setPropertyValue(eLamAutoDetect, "True");
    sim.replies.set(laminateQuery(0), laminateReply(0));
    RecordedSleeps sleeps([&](size_t) { sim.replies.set(laminateQuery(1), laminateReply(6)); });
    init();
    EXPECT_EQ(std::vector<unsigned>{5}, sleeps.seconds());
    EXPECT_EQ("PPD: DefaultLamType1=ClearFilm\n"
              "CRIT: Unable to query printer for laminate type.\n"
              "PPD: DefaultLamType2=RegisteredFilm\n",
              lines);
}

// No status reply is set, so three queries go unanswered and a CRIT and an ERROR line follow. The
// status falls back to "32" with no pause and an exit code of 0.
TEST_F(PrinterSetupTest, AStatusThatCannotBeReadLetsTheJobGoOnAsReady) {
    setPropertyValue(eCardvigilitor, "True");
    RecordedSleeps sleeps;
    init();
    EXPECT_EQ("CRIT: Unable to query printer for status type.\n"
              "ERROR: Failed to get printer status.\n",
              lines);
    EXPECT_EQ("32", printerStatus);
    EXPECT_EQ(0, gExitCode);
    EXPECT_TRUE(sleeps.seconds().empty());
    EXPECT_EQ(Queries(3, statusQuery()), sim.printer.queries());
}

// The dnssd scheme has no query port, so none of the three enabled queries is sent. The job goes
// on at once with the queue's own settings, status "32", one ERROR line and exit code 0.
TEST_F(PrinterSetupTest, ADeviceThatCannotBeQueriedLetsTheJobGoOnAtOnceWithItsSettings) {
    for (RIP_SETTING on : {eRibbonAutoDetect, eLamAutoDetect, eCardvigilitor}) {
        setPropertyValue(on, "True");
    }
    setPropertyValue(eRibbon, "KO");
    ScopedEnvironment deviceUri("DEVICE_URI", "dnssd://Cards._pdl-datastream._tcp.local/");
    // Should the job wait, the printer is found after the first pause, so that the test ends.
    sim.replies.set(ribbonQuery(), ribbonReply(7));
    sim.replies.set(laminateQuery(0), laminateReply(0));
    sim.replies.set(laminateQuery(1), laminateReply(0));
    RecordedSleeps sleeps([&](size_t) { ::setenv("DEVICE_URI", sim.uri.c_str(), 1); });
    init();
    EXPECT_TRUE(sleeps.seconds().empty());
    EXPECT_EQ("ERROR: The printer cannot be queried at "
              "\"dnssd://Cards._pdl-datastream._tcp.local/\": its scheme has no query port.\n",
              lines);
    EXPECT_EQ("32", printerStatus);
    EXPECT_EQ(0, gExitCode);
    EXPECT_TRUE(sim.printer.queries().empty());
    EXPECT_EQ("KO", coreValue("DeviceOptions", "RibbonType"));
    EXPECT_EQ(0, RdfEndDocument(ghRDF));
}

// Without a core the job cannot print: the set-up ends at once, asking the printer nothing, and
// its last line names the model file and why.
TEST_F(PrinterSetupTest, AModelFileTheCoreCannotTakeEndsTheSetUpNamingTheFile) {
    // One model file that cannot give a core: its label for the trace, its text, the nick name
    // looked up in it, and the status line expected last.
    struct Case {
        std::string label;
        std::string text; // the model file's text; none: no such file
        const char* nick;
        std::string lastLine;
    };
    // The model file is kept in the job directory so that each case can remove and rewrite it.
    const std::string path = jobDirectory.file("models.xml");
    const std::string cannotUse =
        "ERROR: cards: The printer model file '" + path + "' cannot be used: ";
    const Case cases[] = {
        {"missing", "", "Ostravine CP40",
         "ERROR: Cannot open '" + path + "' for reading: No such file or directory"},
        {"malformed", "<printer><model name=\"Ostravine CP40\">", "Ostravine CP40",
         cannotUse + "it is not a printer-model document"},
        {"empty", "\n", "Ostravine CP40", cannotUse + "it is not a printer-model document"},
        {"another model", sampleModelsText(), "Ostravine XX",
         cannotUse + "it holds no printer model named \"Ostravine XX\""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Removing the file first makes each case start with no file, and a case with empty text
        // leaves it missing.
        std::remove(path.c_str());
        if (!test.text.empty()) {
            jobDirectory.write("models.xml", test.text);
        }
        setPropertyValue(eXmlFilename, path.c_str());
        setPropertyValue(eNickName, test.nick);
        setPropertyValue(eRibbonAutoDetect, "True");
        setPropertyValue(eCardvigilitor, "True");
        // The previous case left the exit code at 1, so it is reset before each run.
        gExitCode = 0;
        // Starting at true lets EXPECT_FALSE prove that initPrinter really returned false.
        bool created = true;
        lines = statusLinesOf(stderrOf([&] { created = initPrinter(spool); }));
        EXPECT_FALSE(created);
        EXPECT_EQ(nullptr, ghRDF);
        EXPECT_EQ(1, gExitCode);
        // The core is not asked to take a file that cannot be read.
        if (test.text.empty()) {
            EXPECT_EQ(test.lastLine + "\n", lines);
        }
        // Guards the substr below. lines.size() is unsigned, so if the output were shorter than
        // the expected line, the start position would wrap to a huge value and substr would throw.
        ASSERT_GE(lines.size(), test.lastLine.size() + 1) << lines;
        EXPECT_EQ(test.lastLine + "\n", lines.substr(lines.size() - test.lastLine.size() - 1))
            << lines;
        EXPECT_TRUE(sim.printer.queries().empty());
        EXPECT_EQ("", printerStatus);
        struct stat info {};
        // The job log must not be created when set-up fails.
        EXPECT_NE(0, ::stat(jobDirectory.file("printjob.log").c_str(), &info));
    }
}

// A readable model file must end up in xmlProperties byte for byte, with nothing written to
// standard error.
TEST_F(PrinterSetupTest, TheModelFileIsReadWhole) {
    EXPECT_EQ("", stderrOf([] { EXPECT_TRUE(getXMLProperties()); }));
    EXPECT_EQ(sampleModelsText(), xmlProperties);
}

// Each case restores the good model name and file, seeds xmlProperties with "<earlier/>", then
// breaks one setting: unset, empty, a missing path, or a directory. The directory case reports
// "Cannot read" rather than "Cannot open". Exactly one ERROR line is expected, and the earlier
// text must survive.
TEST_F(PrinterSetupTest, AModelFileThatCannotBeReadKeepsTheTextBefore) {
    // This copy outlives the loop, so the c_str() pointer stored in a case stays valid.
    const std::string directory = jobDirectory.path();
    struct Case {
        RIP_SETTING setting;
        const char* value;
        std::string line;
    };
    const Case cases[] = {
        {eModelName, nullptr, "ERROR: Failed to find printer model in PPD file.\n"},
        {eModelName, "", "ERROR: Failed to find printer model in PPD file.\n"},
        {eXmlFilename, nullptr, "ERROR: Failed to find xml filename in PPD file.\n"},
        {eXmlFilename, "", "ERROR: Failed to find xml filename in PPD file.\n"},
        {eXmlFilename, "/nonexistent/models.xml",
         "ERROR: Cannot open '/nonexistent/models.xml' for reading: No such file or directory\n"},
        {eXmlFilename, directory.c_str(),
         "ERROR: Cannot read '" + directory + "': Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        setPropertyValue(eModelName, "Ostravine CP40");
        setPropertyValue(eXmlFilename, SAMPLE_MODELS.c_str());
        xmlProperties = "<earlier/>";
        setPropertyValue(c.setting, c.value);
        EXPECT_EQ(c.line, stderrOf([] { EXPECT_FALSE(getXMLProperties()); }));
        EXPECT_EQ("<earlier/>", xmlProperties);
    }
}

// Traced from the settings below: Copies is empty, RibbonAutoDetect and XmlFilename have no core
// pair, and IPanel has a category but no property. That leaves five calls, ordered by table row
// (Card first, Hidden last) rather than by the order the values were set.
TEST_F(PrinterSetupTest, OnlySettingsTheCoreKnowsAndThatHoldAValueArePassedInTableOrder) {
    // Clearing again drops the model name, nick name and model file that SetUp stored, so only the
    // values set here can reach the callback.
    clearSettings();
    setPropertyValue(eTechnology, "ReverseImaging");
    setPropertyValue(eLamType2, "ClearFilm");
    setPropertyValue(eRibbon, "YMCKO");
    setPropertyValue(ePageSize, "CR80");
    setPropertyValue(eMag1TrackMode, "ISO");
    setPropertyValue(eCopies, "");               // empty
    setPropertyValue(eRibbonAutoDetect, "True"); // the front end's own
    setPropertyValue(eIPanel, "True");           // a category without property
    setPropertyValue(eXmlFilename, "models.xml");
    using Call = std::tuple<std::string, std::string, std::string>;
    std::vector<Call> calls;
    passSettings([&](const char* category, const char* property, const char* value) {
        calls.emplace_back(category, property, value);
        // Only the second call, the one for RibbonType, returns a non-zero code.
        return calls.size() == 2 ? 0xE2000001 : 0;
    });
    EXPECT_EQ((std::vector<Call>{{"Card", "Size", "CR80"},
                                 {"DeviceOptions", "RibbonType", "YMCKO"},
                                 {"MagneticEncodingTrack1", "Mode", "ISO"},
                                 {"Lamination2", "Type", "ClearFilm"},
                                 {"Hidden", "Technology", "ReverseImaging"}}),
              calls);
    // One refusal fails the job; the settings after it still went.
    EXPECT_EQ(1, gExitCode);
}

// The handle is created straight from the sample model text, without initPrinter, so only
// sendPrinterProperties puts values into this core. LaminatorDevice lands in the Hidden category.
TEST_F(PrinterSetupTest, TheCoreReceivesTheSettings) {
    ASSERT_EQ(0, RdfCreateHandle(&ghRDF, sampleModelsText().c_str(), "Ostravine CP40"));
    clearSettings();
    setPropertyValue(eRibbon, "YMCFKO");
    setPropertyValue(eLaminatorDevice, "Solvane");
    sendPrinterProperties(ghRDF);
    EXPECT_EQ(0, gExitCode);
    EXPECT_EQ("YMCFKO", coreValue("DeviceOptions", "RibbonType"));
    EXPECT_EQ("Solvane", coreValue("Hidden", "LaminatorDevice"));
    // A core that refuses them fails the job.
    stderrOf([] { sendPrinterProperties(nullptr); });
    // The error text from the null handle is captured by stderrOf and dropped; only the exit code
    // is checked.
    EXPECT_EQ(1, gExitCode);
}
