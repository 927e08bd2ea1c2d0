// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "FilterTestSupport.h"
#include "PropertyTable.h"

namespace {

// The keyword of every row, by row index: entry i must equal getPropertyDescr(getPropertyEnum(i)).
// Because enumerator i names row i, inserting, removing or moving a row shifts every later
// enumerator and must be mirrored here. Strings are compared exactly, so each spelling and case
// stays as the table has it. Examples are Mag3CharSize beside Mag1Charsize and Mag2Charsize, and
// PrintBackonFront beside PrintBackOnly.
const std::vector<std::string> kKeywordsInTableOrder = {
    "PageSize",
    "Copies",
    "CardHopper",
    "CardThickness",
    "Cardvigilitor",
    "RibbonAutoDetect",
    "Ribbon",
    "Film",
    "PrintBothSides",
    "SplitRibbon",
    "PrintBackonFront",
    "PrintBackOnly",
    "ResAutoDetect",
    "DisablePrinting",
    "RotateImageFront",
    "RotateImageBack",
    "FPanelDualPass",
    "IPanel",
    "FPanelInvertImage",
    "PrintAreaFrontApply",
    "PrintAreaBackApply",
    "WriteOnly",
    "YMCunderKFront",
    "YMCunderKBack",
    "Printmode",
    "EncryptJobEnable",
    "ResinScramble",
    "ColorMatching",
    "ResinDither",
    "DyesubIntensity",
    "ResinHeatFront",
    "ResinHeatBack",
    "SharpnessOffset",
    "ContrastOffset",
    "GammaOffset",
    "YellowBalance",
    "MagentaBalance",
    "CyanBalance",
    "OverlayHeat",
    "EraseIntensity",
    "ImageVOffset",
    "ImageHOffset",
    "TransferHeat",
    "TransferDwell",
    "FlattenerEnable",
    "FlattenerDwellOffset",
    "FlattenerTempOffset",
    "FlattenerDelay",
    "Coercivity",
    "ShiftDataLeft",
    "MagTrack1",
    "Mag1TrackMode",
    "Mag1LRCGeneration",
    "Mag1Charsize",
    "Mag1Parity",
    "Mag1ASCIIOffset",
    "Mag1BitDensity",
    "Mag1ReverseCharBits",
    "Mag1AddLeadingZeros",
    "MagTrack2",
    "Mag2TrackMode",
    "Mag2LRCGeneration",
    "Mag2Charsize",
    "Mag2Parity",
    "Mag2ASCIIOffset",
    "Mag2BitDensity",
    "Mag2ReverseCharBits",
    "Mag2AddLeadingZeros",
    "MagTrack3",
    "Mag3TrackMode",
    "Mag3LRCGeneration",
    "Mag3CharSize",
    "Mag3Parity",
    "Mag3ASCIIOffset",
    "Mag3BitDensity",
    "Mag3ReverseCharBits",
    "Mag3AddLeadingZeros",
    "LamAutoDetect",
    "LamPosition",
    "LamSpeed",
    "LamSide",
    "LamType1",
    "LamTransferTemp1",
    "LamPosition1",
    "LamMode1",
    "LamType2",
    "LamTransferTemp2",
    "LamPosition2",
    "LamMode2",
    "BlackThreshold_R",
    "BlackThreshold_G",
    "BlackThreshold_B",
    "WhiteLevel_R",
    "WhiteLevel_G",
    "WhiteLevel_B",
    "Technology",
    "LaminatorDevice",
    "KPanelFrontApply",
    "KPanelBackApply",
    "FPanelFrontFilename",
    "FPanelBackFilename",
    "IPanelFrontFilename",
    "IPanelBackFilename",
    "PrintAreaFrontOption",
    "PrintAreaBackOption",
    "PrintAreaFrontEnable1",
    "PrintAreaFrontXOrigin1",
    "PrintAreaFrontYOrigin1",
    "PrintAreaFrontXLength1",
    "PrintAreaFrontYLength1",
    "PrintAreaFrontEnable2",
    "PrintAreaFrontXOrigin2",
    "PrintAreaFrontYOrigin2",
    "PrintAreaFrontXLength2",
    "PrintAreaFrontYLength2",
    "PrintAreaFrontEnable3",
    "PrintAreaFrontXOrigin3",
    "PrintAreaFrontYOrigin3",
    "PrintAreaFrontXLength3",
    "PrintAreaFrontYLength3",
    "PrintAreaFrontEnable4",
    "PrintAreaFrontXOrigin4",
    "PrintAreaFrontYOrigin4",
    "PrintAreaFrontXLength4",
    "PrintAreaFrontYLength4",
    "PrintAreaFrontEnable5",
    "PrintAreaFrontXOrigin5",
    "PrintAreaFrontYOrigin5",
    "PrintAreaFrontXLength5",
    "PrintAreaFrontYLength5",
    "PrintAreaBackEnable1",
    "PrintAreaBackXOrigin1",
    "PrintAreaBackYOrigin1",
    "PrintAreaBackXLength1",
    "PrintAreaBackYLength1",
    "PrintAreaBackEnable2",
    "PrintAreaBackXOrigin2",
    "PrintAreaBackYOrigin2",
    "PrintAreaBackXLength2",
    "PrintAreaBackYLength2",
    "PrintAreaBackEnable3",
    "PrintAreaBackXOrigin3",
    "PrintAreaBackYOrigin3",
    "PrintAreaBackXLength3",
    "PrintAreaBackYLength3",
    "PrintAreaBackEnable4",
    "PrintAreaBackXOrigin4",
    "PrintAreaBackYOrigin4",
    "PrintAreaBackXLength4",
    "PrintAreaBackYLength4",
    "PrintAreaBackEnable5",
    "PrintAreaBackXOrigin5",
    "PrintAreaBackYOrigin5",
    "PrintAreaBackXLength5",
    "PrintAreaBackYLength5",
    "KPanelFrontEnable1",
    "KPanelFrontXOrigin1",
    "KPanelFrontYOrigin1",
    "KPanelFrontXLength1",
    "KPanelFrontYLength1",
    "KPanelFrontEnable2",
    "KPanelFrontXOrigin2",
    "KPanelFrontYOrigin2",
    "KPanelFrontXLength2",
    "KPanelFrontYLength2",
    "KPanelFrontEnable3",
    "KPanelFrontXOrigin3",
    "KPanelFrontYOrigin3",
    "KPanelFrontXLength3",
    "KPanelFrontYLength3",
    "KPanelFrontEnable4",
    "KPanelFrontXOrigin4",
    "KPanelFrontYOrigin4",
    "KPanelFrontXLength4",
    "KPanelFrontYLength4",
    "KPanelFrontEnable5",
    "KPanelFrontXOrigin5",
    "KPanelFrontYOrigin5",
    "KPanelFrontXLength5",
    "KPanelFrontYLength5",
    "KPanelBackEnable1",
    "KPanelBackXOrigin1",
    "KPanelBackYOrigin1",
    "KPanelBackXLength1",
    "KPanelBackYLength1",
    "KPanelBackEnable2",
    "KPanelBackXOrigin2",
    "KPanelBackYOrigin2",
    "KPanelBackXLength2",
    "KPanelBackYLength2",
    "KPanelBackEnable3",
    "KPanelBackXOrigin3",
    "KPanelBackYOrigin3",
    "KPanelBackXLength3",
    "KPanelBackYLength3",
    "KPanelBackEnable4",
    "KPanelBackXOrigin4",
    "KPanelBackYOrigin4",
    "KPanelBackXLength4",
    "KPanelBackYLength4",
    "KPanelBackEnable5",
    "KPanelBackXOrigin5",
    "KPanelBackYOrigin5",
    "KPanelBackXLength5",
    "KPanelBackYLength5",
    "CR80MagStripeISOXStart",
    "CR80MagStripeISOYStart",
    "CR80MagStripeISOXLength",
    "CR80MagStripeISOYLength",
    "CR80MagStripeJISXStart",
    "CR80MagStripeJISYStart",
    "CR80MagStripeJISXLength",
    "CR80MagStripeJISYLength",
    "CR79MagStripeISOXStart",
    "CR79MagStripeISOYStart",
    "CR79MagStripeISOXLength",
    "CR79MagStripeISOYLength",
    "CR79MagStripeJISXStart",
    "CR79MagStripeJISYStart",
    "CR79MagStripeJISXLength",
    "CR79MagStripeJISYLength",
    "CR80SignatureXStart",
    "CR80SignatureYStart",
    "CR80SignatureXLength",
    "CR80SignatureYLength",
    "CR79SignatureXStart",
    "CR79SignatureYStart",
    "CR79SignatureXLength",
    "CR79SignatureYLength",
    "CR80SmartChipXStart",
    "CR80SmartChipYStart",
    "CR80SmartChipXLength",
    "CR80SmartChipYLength",
    "CR79SmartChipXStart",
    "CR79SmartChipYStart",
    "CR79SmartChipXLength",
    "CR79SmartChipYLength",
    "VisualSecurityType",
    "VisualSecurityArea",
    "VisualSecurityOrientation",
    "ShimletULPortXStart",
    "ShimletULPortYStart",
    "ShimletULPortXLength",
    "ShimletULPortYLength",
    "ShimletURPortXStart",
    "ShimletURPortYStart",
    "ShimletURPortXLength",
    "ShimletURPortYLength",
    "ShimletLLPortXStart",
    "ShimletLLPortYStart",
    "ShimletLLPortXLength",
    "ShimletLLPortYLength",
    "ShimletLRPortXStart",
    "ShimletLRPortYStart",
    "ShimletLRPortXLength",
    "ShimletLRPortYLength",
    "ShimletULLandXStart",
    "ShimletULLandYStart",
    "ShimletULLandXLength",
    "ShimletULLandYLength",
    "ShimletURLandXStart",
    "ShimletURLandYStart",
    "ShimletURLandXLength",
    "ShimletURLandYLength",
    "ShimletLLLandXStart",
    "ShimletLLLandYStart",
    "ShimletLLLandXLength",
    "ShimletLLLandYLength",
    "ShimletLRLandXStart",
    "ShimletLRLandYStart",
    "ShimletLRLandXLength",
    "ShimletLRLandYLength",
    "ProvletULPortXStart",
    "ProvletULPortYStart",
    "ProvletULPortXLength",
    "ProvletULPortYLength",
    "ProvletURPortXStart",
    "ProvletURPortYStart",
    "ProvletURPortXLength",
    "ProvletURPortYLength",
    "ProvletLLPortXStart",
    "ProvletLLPortYStart",
    "ProvletLLPortXLength",
    "ProvletLLPortYLength",
    "ProvletLRPortXStart",
    "ProvletLRPortYStart",
    "ProvletLRPortXLength",
    "ProvletLRPortYLength",
    "ProvletULLandXStart",
    "ProvletULLandYStart",
    "ProvletULLandXLength",
    "ProvletULLandYLength",
    "ProvletURLandXStart",
    "ProvletURLandYStart",
    "ProvletURLandXLength",
    "ProvletURLandYLength",
    "ProvletLLLandXStart",
    "ProvletLLLandYStart",
    "ProvletLLLandXLength",
    "ProvletLLLandYLength",
    "ProvletLRLandXStart",
    "ProvletLRLandYStart",
    "ProvletLRLandXLength",
    "ProvletLRLandYLength",
    "ModelName",
    "NickName",
    "PrintToFile",
    "PrintFromFile",
    "TeeToFile",
    "ArgsFile",
    "SystemColorProfile",
    "ColorProfileFilename",
    "ColorProfileRGBIntent",
    "ColorProfileCLRIntent",
    "CardvigilitorFilename",
    "XmlFilename",
    "RasterFilterActive",
};

// One row the core takes: the front-end keyword, and the category and property under which the
// core stores its value.
struct CorePair {
    const char* keyword;
    const char* category;
    const char* property;
};

// The 87 rows that have both a category and a property, in table order; these are the rows whose
// values can reach the core through passSettings. Rows absent here, such as RibbonAutoDetect,
// Cardvigilitor, MagTrack1, the print-area and panel coordinates, ModelName and XmlFilename, lack
// at least one of the two. A property name can repeat across categories, as Mode does for the
// three magnetic tracks, so a core value is identified by the pair, not by the property alone.
const CorePair kCorePairsInTableOrder[] = {
    {"PageSize", "Card", "Size"},
    {"Copies", "Card", "Copies"},
    {"CardHopper", "Card", "Hopper"},
    {"CardThickness", "Card", "Thickness"},
    {"Ribbon", "DeviceOptions", "RibbonType"},
    {"Film", "DeviceOptions", "TransferFilmType"},
    {"PrintBothSides", "DeviceOptions", "DualSided"},
    {"SplitRibbon", "DeviceOptions", "SplitRibbon"},
    {"PrintBackonFront", "DeviceOptions", "BackOnFront"},
    {"PrintBackOnly", "DeviceOptions", "BackSideOnly"},
    {"DisablePrinting", "DeviceOptions", "DisablePrinting"},
    {"FPanelDualPass", "DeviceOptions", "DualPass"},
    {"FPanelInvertImage", "DeviceOptions", "InvertFPanel"},
    {"PrintAreaFrontApply", "DeviceOptions", "ExclusionAreaFront"},
    {"PrintAreaBackApply", "DeviceOptions", "ExclusionAreaBack"},
    {"WriteOnly", "DeviceOptions", "WriteOnly"},
    {"YMCunderKFront", "DeviceOptions", "YMCunderKFront"},
    {"YMCunderKBack", "DeviceOptions", "YMCunderKBack"},
    {"Printmode", "DeviceOptions", "Printmode"},
    {"EncryptJobEnable", "DeviceOptions", "EncryptJobData"},
    {"ResinScramble", "DeviceOptions", "ResinScramble"},
    {"ColorMatching", "ImageColor", "ColorMatching"},
    {"ResinDither", "ImageColor", "ResinDither"},
    {"DyesubIntensity", "ImageColor", "DyeSubIntensity"},
    {"ResinHeatFront", "ImageColor", "HeatFront"},
    {"ResinHeatBack", "ImageColor", "HeatBack"},
    {"SharpnessOffset", "ImageColor", "Sharpness"},
    {"ContrastOffset", "ImageColor", "Contrast"},
    {"GammaOffset", "ImageColor", "Gamma"},
    {"YellowBalance", "ImageColor", "BalanceYellow"},
    {"MagentaBalance", "ImageColor", "BalanceMagenta"},
    {"CyanBalance", "ImageColor", "BalanceCyan"},
    {"OverlayHeat", "ImageColor", "OverlayHeatOffset"},
    {"EraseIntensity", "ImageColor", "EraseHeatOffset"},
    {"ImageVOffset", "ImagePosition", "Vertical"},
    {"ImageHOffset", "ImagePosition", "Horizontal"},
    {"TransferHeat", "ImageTransfer", "Temperature"},
    {"TransferDwell", "ImageTransfer", "DwellTime"},
    {"FlattenerEnable", "Flattener", "Enabled"},
    {"FlattenerDwellOffset", "Flattener", "DwellTimeOffset"},
    {"FlattenerTempOffset", "Flattener", "TemperatureOffset"},
    {"FlattenerDelay", "Flattener", "Delay"},
    {"Coercivity", "MagneticEncoding", "Coercivity"},
    {"ShiftDataLeft", "MagneticEncoding", "ShiftDataLeft"},
    {"Mag1TrackMode", "MagneticEncodingTrack1", "Mode"},
    {"Mag1LRCGeneration", "MagneticEncodingTrack1", "LRCGeneration"},
    {"Mag1Charsize", "MagneticEncodingTrack1", "Size"},
    {"Mag1Parity", "MagneticEncodingTrack1", "Parity"},
    {"Mag1ASCIIOffset", "MagneticEncodingTrack1", "Offset"},
    {"Mag1BitDensity", "MagneticEncodingTrack1", "Density"},
    {"Mag1ReverseCharBits", "MagneticEncodingTrack1", "ReverseBitOrder"},
    {"Mag1AddLeadingZeros", "MagneticEncodingTrack1", "AddLeadingZeros"},
    {"Mag2TrackMode", "MagneticEncodingTrack2", "Mode"},
    {"Mag2LRCGeneration", "MagneticEncodingTrack2", "LRCGeneration"},
    {"Mag2Charsize", "MagneticEncodingTrack2", "Size"},
    {"Mag2Parity", "MagneticEncodingTrack2", "Parity"},
    {"Mag2ASCIIOffset", "MagneticEncodingTrack2", "Offset"},
    {"Mag2BitDensity", "MagneticEncodingTrack2", "Density"},
    {"Mag2ReverseCharBits", "MagneticEncodingTrack2", "ReverseBitOrder"},
    {"Mag2AddLeadingZeros", "MagneticEncodingTrack2", "AddLeadingZeros"},
    {"Mag3TrackMode", "MagneticEncodingTrack3", "Mode"},
    {"Mag3LRCGeneration", "MagneticEncodingTrack3", "LRCGeneration"},
    {"Mag3CharSize", "MagneticEncodingTrack3", "Size"},
    {"Mag3Parity", "MagneticEncodingTrack3", "Parity"},
    {"Mag3ASCIIOffset", "MagneticEncodingTrack3", "Offset"},
    {"Mag3BitDensity", "MagneticEncodingTrack3", "Density"},
    {"Mag3ReverseCharBits", "MagneticEncodingTrack3", "ReverseBitOrder"},
    {"Mag3AddLeadingZeros", "MagneticEncodingTrack3", "AddLeadingZeros"},
    {"LamPosition", "Lamination", "Position"},
    {"LamSpeed", "Lamination", "DwellTime"},
    {"LamSide", "Lamination", "Side"},
    {"LamType1", "Lamination1", "Type"},
    {"LamTransferTemp1", "Lamination1", "Temperature"},
    {"LamPosition1", "Lamination1", "Position"},
    {"LamMode1", "Lamination1", "Mode"},
    {"LamType2", "Lamination2", "Type"},
    {"LamTransferTemp2", "Lamination2", "Temperature"},
    {"LamPosition2", "Lamination2", "Position"},
    {"LamMode2", "Lamination2", "Mode"},
    {"BlackThreshold_R", "BlackThreshold", "Red"},
    {"BlackThreshold_G", "BlackThreshold", "Green"},
    {"BlackThreshold_B", "BlackThreshold", "Blue"},
    {"WhiteLevel_R", "WhiteLevel", "Red"},
    {"WhiteLevel_G", "WhiteLevel", "Green"},
    {"WhiteLevel_B", "WhiteLevel", "Blue"},
    {"Technology", "Hidden", "Technology"},
    {"LaminatorDevice", "Hidden", "LaminatorDevice"},
};

// A setting number that has no row.
const RIP_SETTING kNoRow = static_cast<RIP_SETTING>(9999);

// Values live in one table shared by every test. Clearing it before and after each test keeps one
// test's values out of the next.
class PropertyTableTest : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    void TearDown() override { clearSettings(); }
};

// The table must have 317 rows; the ASSERT stops before a list of the wrong length is built and
// compared. Each index is turned into its setting by getPropertyEnum and then into its keyword.
TEST_F(PropertyTableTest, HoldsEveryKeywordInTableOrder) {
    ASSERT_EQ(getPropertyTableNumRecords(), 317);
    std::vector<std::string> keywords;
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        keywords.push_back(getPropertyDescr(getPropertyEnum(i)));
    }
    EXPECT_EQ(keywords, kKeywordsInTableOrder);
}

// Walks every row and keeps those the core can take, paired with their keywords, then compares
// them with the expected list row by row.
TEST_F(PropertyTableTest, PassesEightySevenRowsToTheCoreInTableOrder) {
    std::vector<std::tuple<std::string, std::string, std::string>> pairs;
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        const RIP_SETTING setting = getPropertyEnum(i);
        const char* category = getPropertyCategory(setting);
        const char* property = getPropertyProperty(setting);
        // Both must be non-null. A row with only a category, as IPanel has, is not a core pair and
        // is left out.
        if (category && property) {
            pairs.emplace_back(getPropertyDescr(setting), category, property);
        }
    }
    std::vector<std::tuple<std::string, std::string, std::string>> expected;
    for (const CorePair& pair : kCorePairsInTableOrder) {
        expected.emplace_back(pair.keyword, pair.category, pair.property);
    }
    // Checking the size of the expected list catches a line dropped from or doubled in the literal
    // above, which would otherwise only show up as a confusing mismatch.
    ASSERT_EQ(expected.size(), 87u);
    EXPECT_EQ(pairs, expected);
}

// This half-filled row is one passSettings must skip: a category alone gives the core no property
// to store the value under.
TEST_F(PropertyTableTest, IPanelHasACategoryButNoProperty) {
    EXPECT_STREQ(getPropertyCategory(eIPanel), "DeviceOptions");
    EXPECT_EQ(getPropertyProperty(eIPanel), nullptr);
}

// Checks that enumerators and rows line up, which the arithmetic on enumerators elsewhere depends
// on.
TEST_F(PropertyTableTest, EnumeratorsFollowTableOrder) {
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        // Row index and enumerator value coincide, and the row that getProperty returns carries
        // that same enumerator in its setting field.
        EXPECT_EQ(getPropertyEnum(i), static_cast<RIP_SETTING>(i));
        EXPECT_EQ(getProperty(static_cast<RIP_SETTING>(i))->setting, static_cast<RIP_SETTING>(i));
    }
    // Each print area has five rows in the order Enable, XOrigin, YOrigin, XLength, YLength. So
    // ePrintAreaFrontEnable1 + 5 skips the first area's five rows and lands on
    // PrintAreaFrontEnable2.
    EXPECT_STREQ(getPropertyDescr(static_cast<RIP_SETTING>(ePrintAreaFrontEnable1 + 5)),
                 "PrintAreaFrontEnable2");
}

TEST_F(PropertyTableTest, ValuesStartUnsetAndAreCopied) {
    // An unset value reads back as null, not as an empty string.
    EXPECT_EQ(getPropertyValueString(eRibbon), nullptr);
    std::string text = "YMCKO";
    // setPropertyValue returns 1 on success and keeps its own copy. Overwriting the caller's
    // buffer on the next line must leave the stored value unchanged.
    EXPECT_EQ(setPropertyValue(eRibbon, text.c_str()), 1);
    text[0] = 'X';
    EXPECT_STREQ(getPropertyValueString(eRibbon), "YMCKO");
    // Setting a value again replaces the old one.
    EXPECT_EQ(setPropertyValue(eRibbon, "KO"), 1);
    EXPECT_STREQ(getPropertyValueString(eRibbon), "KO");
}

// The value is read as a leading decimal number and clamped to int. Leading blanks are skipped and
// reading stops at the first non-digit. Text with no digits, an empty value or an unset value
// gives 0. Clamping matters: 4294967306 is 2^32 + 10 and would wrap to 10 in a 32-bit int, yet it
// must read as INT_MAX, and its negative as INT_MIN.
TEST_F(PropertyTableTest, IntegerValuesReadTheLeadingNumber) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"12abc", 12},
                 {"abc", 0},
                 {"-50", -50},
                 {" 7", 7},
                 {"", 0},
                 {nullptr, 0},
                 {"2147483647", INT_MAX},
                 {"4294967306", INT_MAX},
                 {"-4294967306", INT_MIN},
                 {"99999999999999999999999", INT_MAX}};
    // Each case overwrites eCopies. A null value is streamed as "(null)" because streaming a null
    // char pointer is undefined.
    for (const Case& c : cases) {
        setPropertyValue(eCopies, c.value);
        EXPECT_EQ(getPropertyValueInt(eCopies), c.expected) << (c.value ? c.value : "(null)");
    }
}

// Matching is whole-string and ignores ASCII case, so TRUE matches True but the prefix Tru does
// not.
TEST_F(PropertyTableTest, ComparisonIgnoresCaseButNeverMatchesEmptyOrUnset) {
    // Before any value is set, the comparison is false.
    EXPECT_FALSE(comparePropertyValue(ePrintBothSides, "True"));
    setPropertyValue(ePrintBothSides, "TRUE");
    EXPECT_TRUE(comparePropertyValue(ePrintBothSides, "True"));
    EXPECT_FALSE(comparePropertyValue(ePrintBothSides, "Tru"));
    // A null pattern never matches.
    EXPECT_FALSE(comparePropertyValue(ePrintBothSides, nullptr));
    setPropertyValue(ePrintBothSides, "");
    // An empty stored value never matches, not even against an empty pattern.
    EXPECT_FALSE(comparePropertyValue(ePrintBothSides, ""));
    setPropertyValue(ePrintBothSides, "caf\xc3\xa9");
    // Bytes outside ASCII are compared as they are; only the ASCII letters fold. So these
    // differing high bytes fail, while the same bytes behind upper-case ASCII letters match.
    EXPECT_FALSE(comparePropertyValue(ePrintBothSides, "CAF\xc3\x89"));
    EXPECT_TRUE(comparePropertyValue(ePrintBothSides, "CAF\xc3\xa9"));
}

// A setting without a row logs the lookup's line once. Accessors that carry on after the lookup
// also log a second line naming what they could not read. setPropertyValue logs only the lookup
// line and returns 0. getPropertyEnum takes a row index, not a setting: 317 is one past the last
// row and yields -1 cast to RIP_SETTING.
TEST_F(PropertyTableTest, ASettingWithoutARowIsLoggedByTheLookupAndTheAccessor) {
    struct Case {
        // The accessor's name for the failure message, the call together with its own check on the
        // return value, and the exact error text it must produce.
        const char* accessor;
        std::function<void()> call;
        std::string expected;
    } cases[] = {
        {"getProperty", [] { EXPECT_EQ(getProperty(kNoRow), nullptr); },
         "ERROR: Property table entry not found: 9999\n"},
        {"setPropertyValue", [] { EXPECT_EQ(setPropertyValue(kNoRow, "x"), 0); },
         "ERROR: Property table entry not found: 9999\n"},
        {"getPropertyValueString", [] { EXPECT_EQ(getPropertyValueString(kNoRow), nullptr); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table value not found: 9999\n"},
        {"getPropertyValueInt", [] { EXPECT_EQ(getPropertyValueInt(kNoRow), 0); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table value not found: 9999\n"},
        {"comparePropertyValue", [] { EXPECT_FALSE(comparePropertyValue(kNoRow, "x")); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table value not found: 9999\n"},
        {"getPropertyDescr", [] { EXPECT_EQ(getPropertyDescr(kNoRow), nullptr); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table description not found: 9999\n"},
        {"getPropertyCategory", [] { EXPECT_EQ(getPropertyCategory(kNoRow), nullptr); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table category not found: 9999\n"},
        {"getPropertyProperty", [] { EXPECT_EQ(getPropertyProperty(kNoRow), nullptr); },
         "ERROR: Property table entry not found: 9999\n"
         "ERROR: Property table property not found: 9999\n"},
        {"getPropertyEnum", [] { EXPECT_EQ(getPropertyEnum(317), static_cast<RIP_SETTING>(-1)); },
         "ERROR: Property table eSetting not found: 317\n"},
    };
    // stderrOf captures the whole text written while the call runs, so the lines must match
    // exactly and in order. The accessor name labels a failure.
    for (const Case& c : cases) {
        EXPECT_EQ(stderrOf(c.call), c.expected) << c.accessor;
    }
}

} // namespace
