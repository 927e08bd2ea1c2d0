// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FilterTestSupport.h"
#include "MemoryRaster.h"
#include "PrintAreas.h"
#include "PropertyTable.h"

namespace {

using Setting = std::pair<RIP_SETTING, const char*>;

// Checks how print areas and masks are derived from the settings table. checkDefinedPrintAreas
// uses the page size, a side's print area option, the magnetic track modes and the visual security
// settings to pick one feature rectangle and write it as area 1 of that side. readPrintAreaMask
// and readKPanelMask then turn a side's option and enabled areas into a MaskSettings, with a send
// flag, a mode, an image type, enabled flags and rectangles. Each test starts from cleared
// settings, sets rows through setAll, and reads results back as text with settingText or through
// the returned MaskSettings.
void setAll(const std::vector<Setting>& settings) {
    for (const Setting& s : settings) {
        setPropertyValue(s.first, s.second);
    }
}

// Option, Enable1, XOrigin1, YOrigin1, XLength1, YLength1 of a side's print areas.
std::vector<std::string> areaOne(int side) {
    // Side 0 is the front; any other value reads the back rows.
    const bool front = side == 0;
    return {settingText(front ? ePrintAreaFrontOption : ePrintAreaBackOption),
            settingText(front ? ePrintAreaFrontEnable1 : ePrintAreaBackEnable1),
            settingText(front ? ePrintAreaFrontXOrigin1 : ePrintAreaBackXOrigin1),
            settingText(front ? ePrintAreaFrontYOrigin1 : ePrintAreaBackYOrigin1),
            settingText(front ? ePrintAreaFrontXLength1 : ePrintAreaBackXLength1),
            settingText(front ? ePrintAreaFrontYLength1 : ePrintAreaBackYLength1)};
}

// A different rectangle in every group, so that each case shows which group it took.
const std::vector<Setting> kFeatures = {
    {eCR80MagStripeISOXStart, "11"},  {eCR80MagStripeISOYStart, "12"},
    {eCR80MagStripeISOXLength, "13"}, {eCR80MagStripeISOYLength, "14"},
    {eCR80MagStripeJISXStart, "21"},  {eCR80MagStripeJISYStart, "22"},
    {eCR80MagStripeJISXLength, "23"}, {eCR80MagStripeJISYLength, "24"},
    {eCR79MagStripeISOXStart, "31"},  {eCR79MagStripeISOYStart, "32"},
    {eCR79MagStripeISOXLength, "33"}, {eCR79MagStripeISOYLength, "34"},
    {eCR79MagStripeJISXStart, "41"},  {eCR79MagStripeJISYStart, "42"},
    {eCR79MagStripeJISXLength, "43"}, {eCR79MagStripeJISYLength, "44"},
    {eCR80SignatureXStart, "51"},     {eCR80SignatureYStart, "52"},
    {eCR80SignatureXLength, "53"},    {eCR80SignatureYLength, "54"},
    {eCR79SignatureXStart, "61"},     {eCR79SignatureYStart, "62"},
    {eCR79SignatureXLength, "63"},    {eCR79SignatureYLength, "64"},
    {eCR80SmartChipXStart, "71"},     {eCR80SmartChipYStart, "72"},
    {eCR80SmartChipXLength, "73"},    {eCR80SmartChipYLength, "74"},
    {eCR79SmartChipXStart, "81"},     {eCR79SmartChipYStart, "82"},
    {eCR79SmartChipXLength, "83"},    {eCR79SmartChipYLength, "84"},
    {eShimletULPortXStart, "91"},     {eShimletULPortYStart, "92"},
    {eShimletULPortXLength, "93"},    {eShimletULPortYLength, "94"},
    {eProvletLRLandXStart, "101"},    {eProvletLRLandYStart, "102"},
    {eProvletLRLandXLength, "103"},   {eProvletLRLandYLength, "104"},
    {eProvletURLandXStart, "111"},    {eProvletURLandYStart, "112"},
    {eProvletURLandXLength, "113"},   {eProvletURLandYLength, "114"},
};

// Stripe and signature areas take their height from the page rather than from their YLength row,
// so the expected height is this value.
constexpr unsigned kHeight = 500; // the page's cupsHeight

TEST(PrintAreas, FeatureAreasBecomeAreaOneOfTheSide) {
    // A marker for cases whose area 1 must equal what it held before the call.
    const std::vector<std::string> unchanged = {"(unset)", "(unset)", "(unset)",
                                                "(unset)", "(unset)", "(unset)"};
    struct Case {
        const char* name;
        int side;
        std::vector<Setting> settings;
        std::vector<std::string> areaOne; // option, enable, x, y, width, height
    };
    const std::string h = std::to_string(kHeight);
    // Page size, option and track mode match regardless of case. JIS on any one track selects the
    // JIS rectangle, and without track modes the ISO one is used. Smart chip areas keep their own
    // height.
    const std::vector<Case> cases = {
        {"stripe, CR80, ISO",
         0,
         {{ePageSize, "CR80"},
          {ePrintAreaFrontOption, "omitMagStripe"},
          {eMag1TrackMode, "ISO"},
          {eMag2TrackMode, "ISO"},
          {eMag3TrackMode, "ISO"}},
         {"Undefined", "True", "11", "12", "13", h}},
        {"stripe, CR80, JIS on track 2",
         0,
         {{ePageSize, "CR80"}, {ePrintAreaFrontOption, "omitMagStripe"}, {eMag2TrackMode, "jis"}},
         {"Undefined", "True", "21", "22", "23", h}},
        {"stripe, CR79, JIS on track 3",
         0,
         {{ePageSize, "cr79"}, {ePrintAreaFrontOption, "OmitMagStripe"}, {eMag3TrackMode, "JIS"}},
         {"Undefined", "True", "41", "42", "43", h}},
        {"stripe, CR79, ISO",
         0,
         {{ePageSize, "CR79"}, {ePrintAreaFrontOption, "omitMagStripe"}},
         {"Undefined", "True", "31", "32", "33", h}},
        {"signature, CR80",
         0,
         {{ePageSize, "CR80"}, {ePrintAreaFrontOption, "omitSignature"}},
         {"Undefined", "True", "51", "52", "53", h}},
        {"signature, CR79",
         0,
         {{ePageSize, "CR79"}, {ePrintAreaFrontOption, "omitSignature"}},
         {"Undefined", "True", "61", "62", "63", h}},
        {"smart chip, CR80, its own height",
         0,
         {{ePageSize, "CR80"}, {ePrintAreaFrontOption, "omitSmartChip"}},
         {"Undefined", "True", "71", "72", "73", "74"}},
        {"smart chip, CR79",
         0,
         {{ePageSize, "CR79"}, {ePrintAreaFrontOption, "omitSmartChip"}},
         {"Undefined", "True", "81", "82", "83", "84"}},
        {"custom page size",
         0,
         {{ePageSize, "Custom"}, {ePrintAreaFrontOption, "omitSignature"}},
         unchanged},
        {"no page size", 0, {{ePrintAreaFrontOption, "omitSignature"}}, unchanged},
        {"Defined", 0, {{ePageSize, "CR80"}, {ePrintAreaFrontOption, "Defined"}}, unchanged},
        {"back side, its own option",
         1,
         {{ePageSize, "CR80"},
          {ePrintAreaFrontOption, "omitSmartChip"},
          {ePrintAreaBackOption, "omitSignature"}},
         {"Undefined", "True", "51", "52", "53", h}},
        {"visual security wins on the front",
         0,
         {{ePageSize, "CR80"},
          {ePrintAreaFrontOption, "omitSmartChip"},
          {eVisualSecurityType, "Provlet"},
          {eVisualSecurityOrientation, "Landscape"},
          {eVisualSecurityArea, "LowerRight"}},
         {"Undefined", "True", "101", "102", "103", "104"}},
        {"visual security whatever the front's option",
         0,
         {{eVisualSecurityType, "shimlet"},
          {eVisualSecurityOrientation, "portrait"},
          {eVisualSecurityArea, "upperleft"}},
         {"Undefined", "True", "91", "92", "93", "94"}},
        {"visual security of another type and orientation is Provlet in landscape",
         0,
         {{eVisualSecurityType, "Other"},
          {eVisualSecurityOrientation, "Upright"},
          {eVisualSecurityArea, "UpperRight"}},
         {"Undefined", "True", "111", "112", "113", "114"}},
        {"visual security without a corner",
         0,
         {{eVisualSecurityType, "Provlet"},
          {eVisualSecurityOrientation, "Landscape"},
          {eVisualSecurityArea, "None"}},
         unchanged},
        {"visual security is for the front only",
         1,
         {{eVisualSecurityType, "Provlet"},
          {eVisualSecurityOrientation, "Landscape"},
          {eVisualSecurityArea, "LowerRight"}},
         unchanged},
    };
    for (const Case& c : cases) {
        clearSettings();
        // Every feature rectangle is set first, so each case differs only in the settings that
        // choose among them.
        setAll(kFeatures);
        setAll(c.settings);
        // Read before the call, so the "unchanged" cases compare against the real prior state.
        std::vector<std::string> before = areaOne(c.side);
        checkDefinedPrintAreas(MemoryRaster::rgbHeader(300, kHeight), c.side);
        std::vector<std::string> expected = c.areaOne;
        // The marker is swapped for the values read before the call.
        if (expected == unchanged) {
            expected = before;
        }
        EXPECT_EQ(areaOne(c.side), expected) << c.name;
        // Only the Enable1 row of the other side is checked; it must stay unset.
        EXPECT_EQ(areaOne(1 - c.side)[1], "(unset)") << c.name << ": the other side stays";
    }
    clearSettings();
}

// The area stays for the job: later pages of the side find the option "Undefined" and the same
// area 1, even when the card's settings would now give another.
TEST(PrintAreas, TheDerivedAreaStaysForTheJob) {
    clearSettings();
    setAll(kFeatures);
    setAll({{ePageSize, "CR80"}, {ePrintAreaFrontOption, "omitMagStripe"}});
    checkDefinedPrintAreas(MemoryRaster::rgbHeader(300, kHeight), 0);
    // With JIS on track 1, a fresh derivation would pick the JIS rectangle, and the page height is
    // now 123.
    setPropertyValue(eMag1TrackMode, "JIS");
    checkDefinedPrintAreas(MemoryRaster::rgbHeader(300, 123), 0);
    // Both calls leave the ISO rectangle 11, 12, 13 with the first page's height of 500, since the
    // option already reads "Undefined".
    EXPECT_EQ(areaOne(0), (std::vector<std::string>{"Undefined", "True", "11", "12", "13",
                                                    std::to_string(kHeight)}));
    const MaskSettings mask = readPrintAreaMask(0);
    // Area 1 is enabled and the option is "Undefined", so the mask is sent with its areas set.
    EXPECT_TRUE(mask.send);
    EXPECT_EQ(mask.mode, MaskSettings::Mode::AreasSet);
    clearSettings();
}

TEST(PrintAreas, MasksAsTheSettingsDefineThem) {
    using Mode = MaskSettings::Mode;
    struct Case {
        const char* name;
        std::vector<Setting> settings;
        int side;
        bool kPanel;
        bool send;
        Mode mode;
    };
    // Enable rows accept "True" in any case but not "yes". A FullCard option suppresses the print
    // area mask even with an area enabled. The back reads only back rows, and a None K-panel
    // setting on the back gives AllSet only for the back.
    const std::vector<Case> cases = {
        {"no area enabled",
         {{ePrintAreaFrontOption, "Defined"}},
         0,
         false,
         false,
         Mode::OutsideSet},
        {"Defined",
         {{ePrintAreaFrontOption, "Defined"}, {ePrintAreaFrontEnable2, "TRUE"}},
         0,
         false,
         true,
         Mode::OutsideSet},
        {"no option", {{ePrintAreaFrontEnable5, "True"}}, 0, false, true, Mode::OutsideSet},
        {"Undefined",
         {{ePrintAreaFrontOption, "undefined"}, {ePrintAreaFrontEnable1, "True"}},
         0,
         false,
         true,
         Mode::AreasSet},
        {"FullCard",
         {{ePrintAreaFrontOption, "FullCard"}, {ePrintAreaFrontEnable1, "True"}},
         0,
         false,
         false,
         Mode::OutsideSet},
        {"back areas for the back",
         {{ePrintAreaFrontEnable1, "True"}, {ePrintAreaBackOption, "Undefined"}},
         1,
         false,
         false,
         Mode::AreasSet},
        {"enabled is True only",
         {{ePrintAreaBackEnable1, "yes"}},
         1,
         false,
         false,
         Mode::OutsideSet},
        {"K panel none", {{eKPanelBackApply, "None"}}, 1, true, true, Mode::AllSet},
        {"K panel none of the back on the front",
         {{eKPanelBackApply, "None"}},
         0,
         true,
         false,
         Mode::OutsideSet},
        {"K panel Defined",
         {{eKPanelFrontApply, "Defined"}, {eKPanelFrontEnable4, "True"}},
         0,
         true,
         true,
         Mode::OutsideSet},
        {"K panel Undefined",
         {{eKPanelFrontApply, "Undefined"}, {eKPanelFrontEnable3, "True"}},
         0,
         true,
         true,
         Mode::AreasSet},
        {"K panel FullCard is no special case",
         {{eKPanelFrontApply, "FullCard"}, {eKPanelFrontEnable3, "True"}},
         0,
         true,
         true,
         Mode::OutsideSet},
    };
    for (const Case& c : cases) {
        clearSettings();
        setAll(c.settings);
        // Each case reads one mask kind, chosen by the kPanel flag.
        const MaskSettings mask = c.kPanel ? readKPanelMask(c.side) : readPrintAreaMask(c.side);
        EXPECT_EQ(mask.send, c.send) << c.name;
        EXPECT_EQ(mask.mode, c.mode) << c.name;
        // The two mask kinds carry different image types, 49 for the K panel and 48 for print
        // areas.
        EXPECT_EQ(mask.imageType, c.kPanel ? 49 : 48) << c.name;
    }
    clearSettings();
}

TEST(PrintAreas, AreaRectanglesComeFromTheirRows) {
    clearSettings();
    setAll({{eKPanelBackEnable4, "True"},
            {eKPanelBackXOrigin4, "7"},
            {eKPanelBackYOrigin4, "8"},
            {eKPanelBackXLength4, "9"},
            {eKPanelBackYLength4, "-3"},
            {ePrintAreaBackXOrigin5, "2147483647"},
            {ePrintAreaBackXLength5, "2147483647"}});
    const MaskSettings kPanel = readKPanelMask(1);
    EXPECT_TRUE(kPanel.enabled[3]);
    EXPECT_FALSE(kPanel.enabled[0]);
    EXPECT_EQ(kPanel.areas[3].left, 7);
    EXPECT_EQ(kPanel.areas[3].top, 8);
    // Right is origin plus length: 7 + 9 = 16.
    EXPECT_EQ(kPanel.areas[3].right, 16);
    // A length of -3 leaves bottom at top, 8, rather than above it.
    EXPECT_EQ(kPanel.areas[3].bottom, 8); // a negative length covers nothing
    const MaskSettings printArea = readPrintAreaMask(1);
    // Origin and length are each 2147483647; their sum is computed in 64 bits and does not wrap.
    EXPECT_EQ(printArea.areas[4].right, int64_t(2147483647) * 2);
    clearSettings();
}

} // namespace
