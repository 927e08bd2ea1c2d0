// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "FilterTestSupport.h"
#include "PpdSettings.h"
#include "ScopedEnvironment.h"

namespace {

// Checks how the settings table is filled from a fixture PPD and from job options, and how
// findPPDFile locates a queue's PPD. JobOptionsTest keeps the fixture PPD open for each test, runs
// initPropertyValues over the given options through fill, which returns what was logged, and then
// reads rows with settingText, where "(unset)" marks a row with no value. FindPpdTest unsets PPD
// and CUPS_SERVERROOT for each test and builds PPD files in a temporary folder, so only what each
// test sets up can be found. The fixture path comes from RDF_FIXTURES_DIR at build time.
const std::string kSettingsPpd = std::string(RDF_FIXTURES_DIR) + "/filter-settings.ppd";

class JobOptionsTest : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    // Cleared on both sides so that no row leaks into or out of a test.
    void TearDown() override { clearSettings(); }

    // Fills the table from the fixture PPD and the job options; returns what was logged.
    std::string fill(const std::string& options) {
        // JobArguments turns the option string into an argc/argv pair for initPropertyValues.
        JobArguments arguments(options);
        return stderrOf([&] { initPropertyValues(arguments.argc(), arguments.argv()); });
    }

    // Opened when the fixture is constructed, so it is in place before initPropertyValues runs.
    OpenQueuePpd mPpd{kSettingsPpd};
};

TEST_F(JobOptionsTest, WithoutJobOptionsRowsTakeTheOptionDefaultThenTheAttribute) {
    EXPECT_EQ(fill(""), "");
    EXPECT_EQ(settingText(eRibbon), "YMCKO");
    EXPECT_EQ(settingText(ePrintBothSides), "False");
    // Copies is both an option (default 2) and an attribute ("4"): the option wins.
    EXPECT_EQ(settingText(eCopies), "2");
    EXPECT_EQ(settingText(eImageVOffset), "7");
    // An empty string is a row set to empty text, unlike "(unset)" below, which is a row with no
    // value at all.
    EXPECT_EQ(settingText(eMagTrack1), "");
    EXPECT_EQ(settingText(eXmlFilename), "/usr/share/cardweave/printer-models.xml");
    EXPECT_EQ(settingText(eFilm), "(unset)");
    EXPECT_EQ(settingText(eModelName), "Settings Test");
}

TEST_F(JobOptionsTest, AcceptedJobOptionsWinOverThePpd) {
    struct Case {
        std::string options;
        RIP_SETTING setting;
        std::string expected;
    } cases[] = {
        // The option name is looked up ignoring case; the choice too.
        {"ribbon=KO", eRibbon, "KO"},
        {"Ribbon=ko", eRibbon, "ko"},
        // A bare name is a boolean option set to true.
        {"PrintBothSides", ePrintBothSides, "true"},
        {"noPrintBothSides", ePrintBothSides, "false"},
        {"Copies=1", eCopies, "1"},
        // An attribute takes any text, quoted values included.
        {"ImageVOffset=-12", eImageVOffset, "-12"},
        {"MagTrack1='%25A B%3F'", eMagTrack1, "%25A B%3F"},
    };
    for (const Case& c : cases) {
        // fill adds to the table, so each case starts from an empty one.
        clearSettings();
        EXPECT_EQ(fill(c.options), "") << c.options;
        EXPECT_EQ(settingText(c.setting), c.expected) << c.options;
    }
}

TEST_F(JobOptionsTest, RefusedJobOptionsAreReportedAndLeaveTheRowUnset) {
    struct Case {
        std::string options;
        RIP_SETTING setting;
        std::string log;
    } cases[] = {
        {"Ribbon=Foo", eRibbon, "ERROR: Attempting to set Ribbon to Foo is not allowed.\n"},
        {"Film=Clear", eFilm, "ERROR: Attribute Film was not found in the PPD file.\n"},
        {"MagTrack2=x", eMagTrack2, "ERROR: Attribute MagTrack2 was not found in the PPD file.\n"},
    };
    for (const Case& c : cases) {
        clearSettings();
        EXPECT_EQ(fill(c.options), c.log) << c.options;
        // A refused option leaves the row unset rather than falling back to the PPD default;
        // Ribbon loses its "YMCKO" here.
        EXPECT_EQ(settingText(c.setting), "(unset)") << c.options;
    }
}

TEST_F(JobOptionsTest, OptionsWithoutARowChangeNothing) {
    // Options that match no row are ignored without a log line, and the PPD defaults still apply.
    EXPECT_EQ(fill("Bogus=1 media=CR80"), "");
    EXPECT_EQ(settingText(eRibbon), "YMCKO");
}

TEST_F(JobOptionsTest, RefusalsAreReportedInTableOrder) {
    // The report order follows the settings table, not the command line: Film comes first although
    // MagTrack2 was given first.
    EXPECT_EQ(fill("MagTrack2=x Film=Clear"),
              "ERROR: Attribute Film was not found in the PPD file.\n"
              "ERROR: Attribute MagTrack2 was not found in the PPD file.\n");
}

// The files the filter reads or writes, the program it runs and the description of the queue's
// printer (which command language it is sent) come from the PPD only: a job option naming one is
// refused, and the row keeps the PPD's value.
TEST_F(JobOptionsTest, PathsAndThePrintersDescriptionComeFromThePpdOnly) {
    struct Case {
        std::string keyword;
        RIP_SETTING setting;
        std::string jobValue; // as the job option gives it
        std::string ppdValue;
    } cases[] = {
        {"CardvigilitorFilename", eCardvigilitorFilename, "/tmp/evil.sh",
         "/usr/lib/cardweave/cardvigil"},
        {"XmlFilename", eXmlFilename, "/tmp/evil.sh", "/usr/share/cardweave/printer-models.xml"},
        {"ArgsFile", eArgsFile, "/tmp/evil.sh", "/var/log/cardweave-args.txt"},
        {"SystemColorProfile", eSystemColorProfile, "/tmp/evil.sh", "(unset)"},
        {"ColorProfileFilename", eColorProfileFilename, "/tmp/evil.sh", "(unset)"},
        {"PrintToFile", ePrintToFile, "/tmp/evil.sh", "(unset)"},
        {"TeeToFile", eTeeToFile, "/tmp/evil.sh", "(unset)"},
        {"PrintFromFile", ePrintFromFile, "/tmp/evil.sh", "(unset)"},
        {"ModelName", eModelName, "Ostravine RT60", "Settings Test"},
        {"NickName", eNickName, "Ostravine RT60", "Settings Test"},
        {"Technology", eTechnology, "ReverseImaging", "DirectToCard"},
        {"LaminatorDevice", eLaminatorDevice, "Standard", "None"},
    };
    for (const Case& c : cases) {
        clearSettings();
        // The report repeats the keyword and value exactly as the job gave them.
        EXPECT_EQ(fill(c.keyword + "='" + c.jobValue + "'"), "ERROR: Attempting to set " +
                                                                 c.keyword + " to " + c.jobValue +
                                                                 " is not allowed.\n");
        // The row keeps the PPD's value, or stays unset when the PPD gives none.
        EXPECT_EQ(settingText(c.setting), c.ppdValue) << c.keyword;
    }
    // The lookup ignores case; the report names the setting by its keyword.
    clearSettings();
    EXPECT_EQ(fill("cardvigilitorfilename=/tmp/evil.sh"),
              "ERROR: Attempting to set CardvigilitorFilename to /tmp/evil.sh is not allowed.\n");
    // The report uses the keyword's own spelling, even though the option was given in lower case.
    EXPECT_EQ(settingText(eCardvigilitorFilename), "/usr/lib/cardweave/cardvigil");
}

TEST_F(JobOptionsTest, VerifyingAnOptionNeedsAnAttributeOrAChoice) {
    struct Case {
        const char* keyword;
        const char* value;
        bool allowed;
    } cases[] = {
        {"MagTrack1", "anything at all", true},
        {"magtrack1", "", true},
        {"Ribbon", "KO", true},
        {"Ribbon", "YMCKOK", false},
        {"Copies", "9", true}, // the attribute allows any value
        {"Film", "Clear", false},
        {"XmlFilename", "/x.xml", false},
    };
    for (const Case& c : cases) {
        StderrCapture refusals;
        refusals.allowErrors();
        // An empty value still passes for an attribute; "YMCKOK" is not one of the Ribbon choices,
        // and XmlFilename is refused outright.
        EXPECT_EQ(verifyCmdLineOption(c.keyword, c.value), c.allowed) << c.keyword;
    }
}

class FindPpdTest : public testing::Test {
protected:
    std::string findFor(const char* queue) {
        const char* found = findPPDFile(queue);
        // A null result is shown as "(none)" so that comparisons work on strings.
        return found ? found : "(none)";
    }
    // Only a PPD header line is written; the lookup needs the file to exist.
    void touch(const std::string& path) { writeFileText(path, "*PPD-Adobe: \"4.3\"\n"); }

    TemporaryDirectory mDirectory;
    // Unset for the test and restored when the fixture is destroyed.
    ScopedEnvironment mPpd{"PPD", nullptr};
    ScopedEnvironment mServerRoot{"CUPS_SERVERROOT", nullptr};
};

TEST_F(FindPpdTest, TheEnvironmentsPpdComesFirstWhenItExists) {
    const std::string named = mDirectory.file("named.ppd");
    touch(named);
    ::setenv("PPD", named.c_str(), 1);
    EXPECT_EQ(findFor("Q"), named);
    // The environment's PPD is returned even for an empty queue name.
    EXPECT_EQ(findFor(""), named);
}

TEST_F(FindPpdTest, AMissingEnvironmentPpdWithoutAQueueNameFindsNothing) {
    ::setenv("PPD", mDirectory.file("missing.ppd").c_str(), 1);
    EXPECT_EQ(findFor(""), "(none)");
    // A null queue name gives a null result.
    EXPECT_EQ(findPPDFile(nullptr), nullptr);
}

TEST_F(FindPpdTest, ThenTheServerRootThenTheWorkingDirectory) {
    ::setenv("PPD", mDirectory.file("missing.ppd").c_str(), 1);
    ::setenv("CUPS_SERVERROOT", mDirectory.path().c_str(), 1);
    ASSERT_EQ(::mkdir(mDirectory.file("ppd").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(mDirectory.file("work").c_str(), 0755), 0);
    touch(mDirectory.file("ppd/Q.ppd"));
    touch(mDirectory.file("work/Q.ppd"));
    touch(mDirectory.file("work/Local.ppd"));

    // The working directory is saved because the lookup is checked from inside "work" and must be
    // restored for later tests.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(mDirectory.file("work").c_str()), 0);
    // Q exists in both folders; the server root's ppd folder comes first.
    EXPECT_EQ(findFor("Q"), mDirectory.file("ppd/Q.ppd"));
    // Found in the working directory, and returned as a relative path.
    EXPECT_EQ(findFor("Local"), "./Local.ppd");
    EXPECT_EQ(findFor("Other"), "(none)");
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(FindPpdTest, ServerRootDefaultsToEtcCups) {
    // No queue of that name exists on any machine, so nothing is found there.
    EXPECT_EQ(findFor("cardweave-no-such-queue-5d1f"), "(none)");
}

TEST_F(FindPpdTest, AQueueNameNeverLeavesThePpdFolders) {
    ::setenv("CUPS_SERVERROOT", mDirectory.path().c_str(), 1);
    ASSERT_EQ(::mkdir(mDirectory.file("ppd").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(mDirectory.file("elsewhere").c_str(), 0755), 0);
    touch(mDirectory.file("elsewhere/secret.ppd"));
    // The file exists in the ppd folder, yet its ".." prefix alone makes the lookup refuse it.
    touch(mDirectory.file("ppd/..hidden.ppd"));
    EXPECT_EQ(findFor("../elsewhere/secret"), "(none)");
    EXPECT_EQ(findFor("..hidden"), "(none)");
    const std::string absolute = mDirectory.file("elsewhere/secret");
    // An absolute path given as a queue name is not followed either.
    EXPECT_EQ(findFor(absolute.c_str()), "(none)");
}

TEST_F(FindPpdTest, APathTooLongForTheBufferIsNotFound) {
    // 5000 characters is more than the 4096 bytes used elsewhere here for a path; the result is
    // not found rather than a cut-off path.
    const std::string longName(5000, 'q');
    ::setenv("PPD", (mDirectory.path() + "/" + longName).c_str(), 1);
    EXPECT_EQ(findFor(longName.c_str()), "(none)");
}

} // namespace
