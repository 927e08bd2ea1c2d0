// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "PropUtilHidden.h"
#include "PropUtilWhiteLevel.h"
#include "SettingReads.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"

namespace {

// The numeric codes of the two error definitions, compared against SettingReads::failure().
const uint32_t kNotFound = ERROR_PROP_NOT_FOUND.code;
const uint32_t kTypeCast = ERROR_PROP_TYPE_CAST.code;

// A getter that writes its output and then fails, as a value read before a failing device-code
// read does.
uint32_t writesThenFails(int& out) {
    // The output is written before the failure is returned, so the test can show that a failing
    // getter's output never reaches the target.
    out = 99;
    return kTypeCast;
}

} // namespace

// Three reads in one chain: the first succeeds, the second finds text where it wants a number, and
// the third finds nothing.
TEST(SettingReads, AFailedReadKeepsTheDefaultAndAGoodOneTakesTheValue) {
    const auto props = SnapshotBuilder()
                           .set(EnumCategory::Hidden, EnumProperty::ResolutionX, 600u)
                           .set(EnumCategory::Hidden, EnumProperty::ResolutionY, "600")
                           .build();
    PropUtilHidden hidden(props);
    // Start values that act as defaults, which a failing read must leave in place.
    unsigned resolutionX = 300, resolutionY = 300, width = 768;
    SettingReads reads;
    // read returns the SettingReads itself, so the calls chain, and a failure does not stop the
    // later reads.
    reads.read(resolutionX, hidden, &PropUtilHidden::getResolutionX)
        .read(resolutionY, hidden, &PropUtilHidden::getResolutionY) // text, not a number
        .read(width, hidden, &PropUtilHidden::getPrintLineWidth);   // absent
    EXPECT_EQ(resolutionX, 600u);
    EXPECT_EQ(resolutionY, 300u);
    EXPECT_EQ(width, 768u);
    // The first failure is the one kept; the reads after it were still made.
    EXPECT_TRUE(reads.failed());
    // The width read also failed, with not-found, but only the earlier type-cast code is kept.
    EXPECT_EQ(reads.failure(), kTypeCast);
}

TEST(SettingReads, AGetterThatWritesBeforeFailingLeavesTheTargetAlone) {
    int value = 7;
    SettingReads reads;
    // A free function can be passed where the other tests pass an object and a member getter.
    reads.read(value, writesThenFails);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(reads.failure(), kTypeCast);
}

// The white-level getters are read the same way as the hidden ones: red is set, green is absent
// and keeps its 255.
TEST(SettingReads, GettersWithoutADeviceCodeAreReadToo) {
    const auto props =
        SnapshotBuilder().set(EnumCategory::WhiteLevel, EnumProperty::Red, 240u).build();
    PropUtilWhiteLevel white(props);
    unsigned red = 255, green = 255;
    SettingReads reads;
    reads.read(red, white, &PropUtilWhiteLevel::getRedLevel)
        .read(green, white, &PropUtilWhiteLevel::getGreenLevel);
    EXPECT_EQ(red, 240u);
    EXPECT_EQ(green, 255u);
    // The only failure is green's missing property, so its code is the one kept.
    EXPECT_EQ(reads.failure(), kNotFound);
}

TEST(SettingReads, AReportIsOneLineWithTheFirstFailingCode) {
    // An empty snapshot makes both luminosity reads fail; only the first failure's code is
    // printed.
    PropUtilHidden hidden(SnapshotBuilder().build());
    unsigned red = 77, green = 151;
    StderrCapture capture;
    capture.allowErrors();
    // The format's %x receives the kept code in lowercase hex with no prefix, and the line is
    // prefixed with "CRIT: ".
    SettingReads()
        .read(red, hidden, &PropUtilHidden::getLuminLevelRed)
        .read(green, hidden, &PropUtilHidden::getLuminLevelGreen)
        .report("Error retrieving hidden properties luminosity coefficients, code = %x");
    EXPECT_EQ(
        capture.text(),
        "CRIT: Error retrieving hidden properties luminosity coefficients, code = e2000001\n");
}

// When every read succeeds, report writes nothing and failure() stays 0.
TEST(SettingReads, ReadsThatSucceedReportNothing) {
    const auto props =
        SnapshotBuilder().set(EnumCategory::Hidden, EnumProperty::ResolutionX, 300u).build();
    unsigned resolution = 0;
    StderrCapture capture;
    SettingReads reads;
    reads.read(resolution, PropUtilHidden(props), &PropUtilHidden::getResolutionX)
        .report("Error retrieving print image horizontal resolution, code = %x");
    EXPECT_EQ(capture.text(), "");
    EXPECT_FALSE(reads.failed());
    EXPECT_EQ(reads.failure(), 0u);
}

// With a second log stream enabled, the report line written there starts with the caller's file
// and line and names the calling function.
TEST(SettingReads, AReportCarriesTheCallersFunctionOnTheSecondStream) {
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    logEnableStream(stream);
    StderrCapture capture;
    capture.allowErrors();
    int value = 0;
    SettingReads().read(value, writesThenFails).report("x %x");
    capture.stop();
    logDisableStream();
    rewind(stream);
    char buffer[256] = {};
    const size_t n = fread(buffer, 1, sizeof(buffer) - 1, stream);
    fclose(stream);
    const std::string line(buffer, n);
    // The decorated line keeps only the first 71 characters of "file:line", so on a long checkout
    // path the file name itself may be cut off; its start always stands.
    const std::string place = std::string(__FILE__).substr(0, 40);
    EXPECT_EQ(line.find(place), 0u) << line;
    EXPECT_NE(line.find("[TestBody] CRITICAL: x e2000007"), std::string::npos) << line;
}
