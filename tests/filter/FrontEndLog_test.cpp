// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "FilterTestSupport.h"
#include "FrontEndLog.h"
#include "ModelFiles.h"
#include "ScopedEnvironment.h"

namespace {

// With no core handle, lines go straight to standard error. When several level flags are set, the
// most severe prefix is used: ERROR for error plus info, CRIT for critical plus error. No flag, or
// a flag outside the named levels, gives no prefix. A newline at the end of the format turns into
// a space before the newline the function adds.
TEST(FrontEndLogTest, BeforeTheCoreExistsLinesGoToStandardErrorWithTheLowestLevelsPrefix) {
    ASSERT_EQ(ghRDF, nullptr);
    struct Case {
        unsigned short flags;
        const char* format;
        std::string expected;
    } cases[] = {
        {kLogError | kLogInfo, "x %d", "ERROR: x 5\n"},
        {0, "x %d", "x 5\n"},
        {kLogCrit | kLogError, "x %d", "CRIT: x 5\n"},
        {kLogWarning, "x %d", "WARNING: x 5\n"},
        {kLogInfo, "x %d", "INFO: x 5\n"},
        {kLogDebug, "x %d", "DEBUG: x 5\n"},
        {0x40, "x %d", "x 5\n"},
        {kLogError, "x %d\n", "ERROR: x 5 \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stderrOf([&] {
                      logPrintCUPS(c.flags, c.format, kSourceCardweave, __LINE__, __func__, 5);
                  }),
                  c.expected)
            << c.flags;
    }
}

// cupsd would split a line of 2047 bytes or more, and read its rest as a line of its own.
TEST(FrontEndLogTest, LongMessagesAreCutWithAMark) {
    // With 3000 bytes of text, the "INFO: " prefix (6 bytes) plus 1012 letters fill 1018 bytes,
    // and then "[cut]" and the newline are added.
    const std::string text(3000, 'a');
    EXPECT_EQ(stderrOf([&] {
                  logPrintCUPS(kLogInfo, "%s", kSourceCardweave, __LINE__, __func__, text.c_str());
              }),
              "INFO: " + std::string(1018 - 6, 'a') + "[cut]\n");
}

// Both the newline and the carriage return in the argument become spaces, which is where the
// double space before "is" comes from. The embedded "PPD:" therefore stays inside the ERROR line.
TEST(FrontEndLogTest, OutsideTextCannotStartALineOfItsOwn) {
    // A refused job option is logged before the core exists; CUPS acts on "PPD:" lines.
    EXPECT_EQ(
        stderrOf([&] {
            logPrintCUPS(kLogError, "Attempting to set %s to %s is not allowed.\n",
                         kSourceCardweave, __LINE__, __func__, "Ribbon",
                         "x\nPPD: DefaultCardvigilitorFilename=/tmp/evil\r");
        }),
        "ERROR: Attempting to set Ribbon to x PPD: DefaultCardvigilitorFilename=/tmp/evil  is "
        "not allowed. \n");
}

// The source tags are fixed path-like strings passed with every line.
TEST(FrontEndLogTest, SourceNames) {
    EXPECT_STREQ(kSourceCardweave, "src/cardweave");
    EXPECT_STREQ(kSourcePropertyTable, "src/propertytable");
    EXPECT_STREQ(kSourceGetSupplyInfo, "src/GetSupplyInfo");
}

// jobLogPath puts printjob.log under TMPDIR; each ScopedEnvironment lives only inside its own
// block.
TEST(FrontEndLogTest, TheJobLogLiesInTheJobsTemporaryDirectory) {
    {
        ScopedEnvironment tmpdir("TMPDIR", "/var/spool/cups/tmp");
        EXPECT_EQ(jobLogPath(), "/var/spool/cups/tmp/printjob.log");
    }
    // The cast gives the initializer list a single element type, const char*. Both an unset TMPDIR
    // and an empty one fall back to /tmp.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnvironment tmpdir("TMPDIR", unset);
        EXPECT_EQ(jobLogPath(), "/tmp/printjob.log");
    }
}

// Creates a core handle from the sample model text for one model, and resets the process-wide
// level mask to critical and error. TearDown clears ghRDF before destroying the handle, so no
// later line is routed through a destroyed core.
class CoreLoggingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RdfCreateHandle(&mHandle, sampleModelsText().c_str(), "Ostravine CP40"), 0);
        // The core's level mask is process-wide: start from its initial critical and error.
        ASSERT_EQ(RdfEnableLogging(mHandle, kLogCrit | kLogError, nullptr), 0);
    }
    void TearDown() override {
        ghRDF = nullptr;
        RdfDestroyHandle(mHandle);
    }
    InternalApiHandle* mHandle = nullptr;
    TemporaryDirectory mDirectory;
};

TEST_F(CoreLoggingTest, OnceTheCoreExistsLinesGoThroughItsLevelMask) {
    // Lines go through the core only while ghRDF points at it; the other tests leave it null.
    ghRDF = mHandle;
    // The core prints only critical and error lines until the job log is started.
    EXPECT_EQ(stderrOf([] { logPrintCUPS(kLogInfo, "x %d", kSourceCardweave, 1, "f", 5); }), "");
    EXPECT_EQ(stderrOf([] { logPrintCUPS(kLogError, "x %d", kSourceCardweave, 1, "f", 5); }),
              "ERROR: x 5\n");
    const std::string log = mDirectory.file("printjob.log");
    // Starting the job log widens the level mask, so info and then debug lines reach standard
    // error.
    EXPECT_EQ(startLogging(mHandle, log.c_str()), 0);
    EXPECT_EQ(stderrOf([] { logPrintCUPS(kLogInfo, "x %d", kSourceCardweave, 1, "f", 5); }),
              "INFO: x 5\n");
    EXPECT_EQ(stderrOf([] { logPrintCUPS(kLogDebug, "y", kSourceCardweave, 1, "f"); }),
              "DEBUG: y\n");
    stopLogging(mHandle);
    // The job log is created private and stays empty: every line goes to standard error.
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
}

// The job log path is a symbolic link to a file that does not exist. startLogging warns but still
// returns 0. The link's target is never created, and lines still go to standard error afterwards.
TEST_F(CoreLoggingTest, AJobLogThatCannotBeCreatedIsReportedAndLoggingStillStarts) {
    const std::string target = mDirectory.file("elsewhere");
    const std::string link = mDirectory.file("printjob.log");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string err = stderrOf([&] { EXPECT_EQ(startLogging(mHandle, link.c_str()), 0); });
    EXPECT_EQ(err.rfind("Warning: Failed to open logging file: ", 0), 0u) << err;
    EXPECT_NE(::access(target.c_str(), F_OK), 0);
    ghRDF = mHandle;
    EXPECT_EQ(stderrOf([] { logPrintCUPS(kLogInfo, "z", kSourceCardweave, 1, "f"); }), "INFO: z\n");
    stopLogging(mHandle);
}

} // namespace
