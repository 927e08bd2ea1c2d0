// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiJob.h"
#include "ColorManagement.h"
#include "FilterTestSupport.h"
#include "PropertyTable.h"
#include "TestProfiles.h"

namespace {

// Six setting strings in the order white R, G, B, then black R, G, B; an unset setting reads as
// "(unset)", as a later test expects.
std::vector<std::string> levels() {
    return {settingText(eWhiteLevel_R),     settingText(eWhiteLevel_G),
            settingText(eWhiteLevel_B),     settingText(eBlackThreshold_R),
            settingText(eBlackThreshold_G), settingText(eBlackThreshold_B)};
}

// The same value goes to all three channels of the white level and all three of the black
// threshold.
void setLevels(const char* white, const char* black) {
    for (RIP_SETTING s : {eWhiteLevel_R, eWhiteLevel_G, eWhiteLevel_B}) {
        setPropertyValue(s, white);
    }
    for (RIP_SETTING s : {eBlackThreshold_R, eBlackThreshold_G, eBlackThreshold_B}) {
        setPropertyValue(s, black);
    }
}

// Sets the matching mode, the shipped sRGB profile as the source, the given printer profile and
// the source and printer intents 0 and 1.
void useProfiles(const char* matching, const std::string& printer) {
    setPropertyValue(eColorMatching, matching);
    setPropertyValue(eSystemColorProfile, shippedProfile("sRGB.icc").c_str());
    setPropertyValue(eColorProfileFilename, printer.c_str());
    setPropertyValue(eColorProfileRGBIntent, "0");
    setPropertyValue(eColorProfileCLRIntent, "1");
}

TEST(ColorManagement, SettingsOfTheJob) {
    // The settings read here are kept outside any object, so each test clears them before and
    // after to keep values from passing into the next test.
    clearSettings();
    useProfiles("system", "/p/printer.icc");
    setPropertyValue(eColorProfileRGBIntent, "2");
    setPropertyValue(eColorProfileCLRIntent, "3");
    // Lower-case "system" turns matching on here, and the two intents are read back as the numbers
    // 2 and 3.
    const ColorSettings settings = readColorSettings();
    EXPECT_TRUE(settings.systemMatching);
    EXPECT_EQ(settings.sourceProfile, shippedProfile("sRGB.icc"));
    EXPECT_EQ(settings.printerProfile, "/p/printer.icc");
    EXPECT_EQ(settings.sourceIntent, 2);
    EXPECT_EQ(settings.printerIntent, 3);
    setPropertyValue(eColorMatching, "None");
    EXPECT_FALSE(readColorSettings().systemMatching);
    clearSettings();
}

// A match that turns the grey 250 into 245, 252, 240.
TEST(ColorManagement, LevelSettingsAreMatchedWhenMatchingIsOn) {
    const int target[3] = {245, 252, 240};
    ProfileFile printer(greyMappingProfile(250, target));
    clearSettings();
    useProfiles("System", printer.path());
    setLevels("250", "250");
    EXPECT_TRUE(initColorCorrection().active());
    // Matched white keeps the smaller of each pair, 250 or 245, 250 or 252, 250 or 240, giving
    // 245, 250, 240; the black threshold keeps the larger, giving 250, 252, 250;
    // initColorCorrection writes these back into the settings.
    EXPECT_EQ(levels(), (std::vector<std::string>{"245", "250", "240", "250", "252", "250"}));
    clearSettings();
}

TEST(ColorManagement, LevelsStayWithoutMatchingOrWithoutAllThreeValues) {
    const int target[3] = {245, 252, 240};
    ProfileFile printer(greyMappingProfile(250, target));
    struct Case {
        const char* name;
        const char* matching;
        std::string printerProfile;
        bool active;
    };
    // Each case leaves matching inactive, logs nothing and leaves all six levels at 250.
    const Case cases[] = {
        {"matching None", "None", printer.path(), false},
        {"missing printer profile", "System", "/nonexistent/printer.icc", false},
    };
    for (const Case& c : cases) {
        clearSettings();
        useProfiles(c.matching, c.printerProfile);
        setLevels("250", "250");
        const std::string log =
            stderrOf([&] { EXPECT_EQ(initColorCorrection().active(), c.active); });
        EXPECT_EQ(log, "") << c.name;
        EXPECT_EQ(levels(), std::vector<std::string>(6, "250")) << c.name;
    }

    clearSettings();
    useProfiles("System", printer.path());
    setLevels("250", "250");
    // With one white and one black value cleared the transform is still active, but neither triple
    // is matched: white red stays 250 where matching would give 245.
    setPropertyValue(eWhiteLevel_G, nullptr);
    setPropertyValue(eBlackThreshold_B, nullptr);
    EXPECT_TRUE(initColorCorrection().active());
    EXPECT_EQ(levels(),
              (std::vector<std::string>{"250", "(unset)", "250", "250", "250", "(unset)"}));
    clearSettings();
}

// Through the core: "None" sends the raster's colours, "System" with the shipped profiles sends
// others, and a job whose printer profile is missing prints as "None".
TEST(ColorManagement, MatchingChangesWhatThePanelsPrint) {
    MemoryRaster raster;
    std::vector<uint8_t> rows;
    // 600 × 8 pixels of varied colours, run through the core with pixelExactSettings so each panel
    // pixel follows its own image pixel only.
    for (unsigned i = 0; i < 600 * 8; ++i) {
        rows.insert(rows.end(), {uint8_t(i * 7), uint8_t(i / 5), uint8_t(200 - i % 150)});
    }
    raster.addPage(MemoryRaster::rgbHeader(600, 8), rows);
    const auto panels = [&](const char* matching, const std::string& printer) {
        clearSettings();
        useProfiles(matching, printer);
        const ColorTransform color = initColorCorrection();
        std::vector<std::vector<cmdstream::Bytes>> lines;
        for (const auto& panel : panelsOf(
                 runRasterJob(raster, pixelExactSettings(), false, "Ostravine CP40", &color))) {
            lines.push_back(panel.lines);
        }
        return lines;
    };
    const auto none = panels("None", shippedProfile("Ostravine-CP40.icc"));
    EXPECT_NE(panels("System", shippedProfile("Ostravine-CP40.icc")), none);
    // A printer profile that cannot be opened leaves matching off, so the panels equal those of
    // "None".
    EXPECT_EQ(panels("System", "/nonexistent/printer.icc"), none);
    clearSettings();
}

} // namespace
