// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <locale>
#include <string>
#include <vector>

#include "CompareNoCase.h"
#include "Enumerations.h"

namespace {

// Pairs an enumerator with the name its string table must hold for it. The lists below give rows
// in enumerator order, so a row's index is the number its enumerator must have.
template <typename E> struct Row {
    // The enumerator under test; E is deduced from it when a list is passed to checkBothWays.
    E value;
    // The exact spelling expected both in the table and from the lookup.
    const char* name;
};

// EnumCategory
const std::vector<Row<EnumCategory::Category>> kCategoryRows = {
    {EnumCategory::BlackThreshold, "BlackThreshold"},
    {EnumCategory::WhiteLevel, "WhiteLevel"},
    {EnumCategory::Card, "Card"},
    {EnumCategory::DeviceOptions, "DeviceOptions"},
    {EnumCategory::HeatHistoryStandard, "HeatHistoryStandard"},
    {EnumCategory::HeatHistoryBest, "HeatHistoryBest"},
    {EnumCategory::HeatHistoryFast, "HeatHistoryFast"},
    {EnumCategory::Hidden, "Hidden"},
    {EnumCategory::ImageColor, "ImageColor"},
    {EnumCategory::ImagePosition, "ImagePosition"},
    {EnumCategory::ImageTransfer, "ImageTransfer"},
    {EnumCategory::Lamination, "Lamination"},
    {EnumCategory::Lamination1, "Lamination1"},
    {EnumCategory::Lamination2, "Lamination2"},
    {EnumCategory::MagneticEncoding, "MagneticEncoding"},
    {EnumCategory::MagneticEncodingTrack1, "MagneticEncodingTrack1"},
    {EnumCategory::MagneticEncodingTrack2, "MagneticEncodingTrack2"},
    {EnumCategory::MagneticEncodingTrack3, "MagneticEncodingTrack3"},
    {EnumCategory::MediaSupport, "MediaSupport"},
    {EnumCategory::WrinkleCompensation, "WrinkleCompensation"},
    {EnumCategory::Flattener, "Flattener"},
    {EnumCategory::Unknown, "Unknown"}};
// EnumProperty
const std::vector<Row<EnumProperty::Property>> kPropertyRows = {
    {EnumProperty::AddLeadingZeros, "AddLeadingZeros"},
    {EnumProperty::Algebraic, "Algebraic"},
    {EnumProperty::AverageLineBurn, "AverageLineBurn"},
    {EnumProperty::BackOnFront, "BackOnFront"},
    {EnumProperty::BackSideOnly, "BackSideOnly"},
    {EnumProperty::BackSideFirst, "BackSideFirst"},
    {EnumProperty::BalanceCyan, "BalanceCyan"},
    {EnumProperty::BalanceMagenta, "BalanceMagenta"},
    {EnumProperty::BalanceYellow, "BalanceYellow"},
    {EnumProperty::Blue, "Blue"},
    {EnumProperty::Card, "Card"},
    {EnumProperty::Coercivity, "Coercivity"},
    {EnumProperty::ColorMatching, "ColorMatching"},
    {EnumProperty::Contrast, "Contrast"},
    {EnumProperty::Copies, "Copies"},
    {EnumProperty::Density, "Density"},
    {EnumProperty::DeviceDataBlockSize, "DeviceDataBlockSize"},
    {EnumProperty::DisablePrinting, "DisablePrinting"},
    {EnumProperty::DualPass, "DualPass"},
    {EnumProperty::DualSided, "DualSided"},
    {EnumProperty::DwellTime, "DwellTime"},
    {EnumProperty::DyeSubIntensity, "DyeSubIntensity"},
    {EnumProperty::EncryptJobData, "EncryptJobData"},
    {EnumProperty::EraseHeatOffset, "EraseHeatOffset"},
    {EnumProperty::ExclusionAreaFront, "ExclusionAreaFront"},
    {EnumProperty::ExclusionAreaBack, "ExclusionAreaBack"},
    {EnumProperty::Mode, "Mode"},
    {EnumProperty::Gamma, "Gamma"},
    {EnumProperty::Green, "Green"},
    {EnumProperty::Hopper, "Hopper"},
    {EnumProperty::HeatBack, "HeatBack"},
    {EnumProperty::HeatDyeSub, "HeatDyeSub"},
    {EnumProperty::HeatFront, "HeatFront"},
    {EnumProperty::HeatOverlay, "HeatOverlay"},
    {EnumProperty::Horizontal, "Horizontal"},
    {EnumProperty::ImageLength, "ImageLength"},
    {EnumProperty::ImageWidth, "ImageWidth"},
    {EnumProperty::InvertFPanel, "InvertFPanel"},
    {EnumProperty::Laminate, "Laminate"},
    {EnumProperty::LaminateType, "LaminateType"},
    {EnumProperty::Length, "Length"},
    {EnumProperty::LRCGeneration, "LRCGeneration"},
    {EnumProperty::MarginBottom, "MarginBottom"},
    {EnumProperty::MarginLeft, "MarginLeft"},
    {EnumProperty::MarginRight, "MarginRight"},
    {EnumProperty::MarginTop, "MarginTop"},
    {EnumProperty::Offset, "Offset"},
    {EnumProperty::OverlayHeatOffset, "OverlayHeatOffset"},
    {EnumProperty::Parity, "Parity"},
    {EnumProperty::Position, "Position"},
    {EnumProperty::PrinterModel, "PrinterModel"},
    {EnumProperty::Printmode, "Printmode"},
    {EnumProperty::Red, "Red"},
    {EnumProperty::ResinDither, "ResinDither"},
    {EnumProperty::ResinScramble, "ResinScramble"},
    {EnumProperty::ReverseBitOrder, "ReverseBitOrder"},
    {EnumProperty::ReverseAllBits, "ReverseAllBits"},
    {EnumProperty::Ribbon, "Ribbon"},
    {EnumProperty::RibbonType, "RibbonType"},
    {EnumProperty::Film, "Film"},
    {EnumProperty::FilmType, "FilmType"},
    {EnumProperty::Sharpness, "Sharpness"},
    {EnumProperty::ShiftDataLeft, "ShiftDataLeft"},
    {EnumProperty::Side, "Side"},
    {EnumProperty::Size, "Size"},
    {EnumProperty::SplitRibbon, "SplitRibbon"},
    {EnumProperty::Temperature, "Temperature"},
    {EnumProperty::ThermalHistory, "ThermalHistory"},
    {EnumProperty::Thickness, "Thickness"},
    {EnumProperty::TransferFilmType, "TransferFilmType"},
    {EnumProperty::TransferTemperature, "TransferTemperature"},
    {EnumProperty::Type, "Type"},
    {EnumProperty::Vertical, "Vertical"},
    {EnumProperty::Width, "Width"},
    {EnumProperty::WrinkleComp, "WrinkleComp"},
    {EnumProperty::WriteOnly, "WriteOnly"},
    {EnumProperty::YMCunderKFront, "YMCunderKFront"},
    {EnumProperty::YMCunderKBack, "YMCunderKBack"},
    {EnumProperty::LuminLevelBlue, "LuminLevelBlue"},
    {EnumProperty::LuminLevelGreen, "LuminLevelGreen"},
    {EnumProperty::LuminLevelRed, "LuminLevelRed"},
    {EnumProperty::PrintLineEscByteCount, "PrintLineEscByteCount"},
    {EnumProperty::PrintLineExtraByteCount, "PrintLineExtraByteCount"},
    {EnumProperty::PrintLineMarginSupport, "PrintLineMarginSupport"},
    {EnumProperty::PrintLineRightOverhang, "PrintLineRightOverhang"},
    {EnumProperty::PrintLineWidthExtension, "PrintLineWidthExtension"},
    {EnumProperty::PrintLineWidthStandard, "PrintLineWidthStandard"},
    {EnumProperty::ThermalHistorySupport, "ThermalHistorySupport"},
    {EnumProperty::ThermalHistoryBaseEnergy, "ThermalHistoryBaseEnergy"},
    {EnumProperty::ThermalHistoryBufferPad, "ThermalHistoryBufferPad"},
    {EnumProperty::ThermalHistoryBulkDivider, "ThermalHistoryBulkDivider"},
    {EnumProperty::ThermalHistoryCompDen, "ThermalHistoryCompDen"},
    {EnumProperty::ThermalHistoryCompNum, "ThermalHistoryCompNum"},
    {EnumProperty::ThermalHistoryCompOffset, "ThermalHistoryCompOffset"},
    {EnumProperty::ThermalHistoryCompDenR, "ThermalHistoryCompDenR"},
    {EnumProperty::ThermalHistoryCompNumR, "ThermalHistoryCompNumR"},
    {EnumProperty::ThermalHistoryCompOffsetR, "ThermalHistoryCompOffsetR"},
    {EnumProperty::ThermalHistoryCompSpeedDyesub, "ThermalHistoryCompSpeedDyesub"},
    {EnumProperty::ThermalHistoryCompSpeedResin, "ThermalHistoryCompSpeedResin"},
    {EnumProperty::ThermalHistoryEnergyFlow1, "ThermalHistoryEnergyFlow1"},
    {EnumProperty::ThermalHistoryEnergyFlow2, "ThermalHistoryEnergyFlow2"},
    {EnumProperty::ThermalHistoryEnergyFlow3, "ThermalHistoryEnergyFlow3"},
    {EnumProperty::ThermalHistoryEnergyFlow4, "ThermalHistoryEnergyFlow4"},
    {EnumProperty::ThermalHistoryEnergyFlow5, "ThermalHistoryEnergyFlow5"},
    {EnumProperty::ThermalHistoryEnergyFlow6, "ThermalHistoryEnergyFlow6"},
    {EnumProperty::ThermalHistoryEnergyFlow7, "ThermalHistoryEnergyFlow7"},
    {EnumProperty::ThermalHistoryEnergyMultiplier, "ThermalHistoryEnergyMultiplier"},
    {EnumProperty::ThermalHistoryEnergyOffset, "ThermalHistoryEnergyOffset"},
    {EnumProperty::ThermalHistoryErrorMultiplier, "ThermalHistoryErrorMultiplier"},
    {EnumProperty::ThermalHistoryInitValueDyesub, "ThermalHistoryInitValueDyesub"},
    {EnumProperty::ThermalHistoryInitValueResin, "ThermalHistoryInitValueResin"},
    {EnumProperty::ThermalHistoryResinMultiplier, "ThermalHistoryResinMultiplier"},
    {EnumProperty::ThermalHistoryCellColumnHistory, "ThermalHistoryCellColumnHistory"},
    {EnumProperty::ThermalHistoryNeighborHistory, "ThermalHistoryNeighborHistory"},
    {EnumProperty::WrinkleCompAverageLineBurn, "WrinkleCompAverageLineBurn"},
    {EnumProperty::WrinkleCompAverageLineBurnPixelCount, "WrinkleCompAverageLineBurnPixelCount"},
    {EnumProperty::WrinkleCompLevel, "WrinkleCompLevel"},
    {EnumProperty::WrinkleCompLeftOffset, "WrinkleCompLeftOffset"},
    {EnumProperty::WrinkleCompSupport, "WrinkleCompSupport"},
    {EnumProperty::Enabled, "Enabled"},
    {EnumProperty::DwellTimeOffset, "DwellTimeOffset"},
    {EnumProperty::TemperatureOffset, "TemperatureOffset"},
    {EnumProperty::Delay, "Delay"},
    {EnumProperty::CompressionSupport, "CompressionSupport"},
    {EnumProperty::EraseHeatValue, "EraseHeatValue"},
    {EnumProperty::HeatSealHeatValue, "HeatSealHeatValue"},
    {EnumProperty::KOverFPanelPreHeatOff, "KOverFPanelPreHeatOff"},
    {EnumProperty::LaminatorDevice, "LaminatorDevice"},
    {EnumProperty::LinearizationTableSupport, "LinearizationTableSupport"},
    {EnumProperty::OverlaminateHeatValue, "OverlaminateHeatValue"},
    {EnumProperty::OverlayHeatValue, "OverlayHeatValue"},
    {EnumProperty::ResolutionX, "ResolutionX"},
    {EnumProperty::ResolutionY, "ResolutionY"},
    {EnumProperty::Technology, "Technology"},
    {EnumProperty::TopOfPageMargin, "TopOfPageMargin"},
    {EnumProperty::PanelTOFSupport, "PanelTOFSupport"},
    {EnumProperty::ThermalHistoryVersion, "ThermalHistoryVersion"},
    {EnumProperty::TestMode, "TestMode"},
    {EnumProperty::TestPattern, "TestPattern"},
    {EnumProperty::Unknown, "Unknown"}};
// EnumPropertyValue
const std::vector<Row<EnumPropertyValue::PropertyValue>> kPropertyValueRows = {
    {EnumPropertyValue::BackSide, "BackSide"},
    {EnumPropertyValue::Best, "Best"},
    {EnumPropertyValue::BothSides, "BothSides"},
    {EnumPropertyValue::Center, "Center"},
    {EnumPropertyValue::CR79, "CR79"},
    {EnumPropertyValue::CR80, "CR80"},
    {EnumPropertyValue::Custom, "Custom"},
    {EnumPropertyValue::DirectToCard, "DirectToCard"},
    {EnumPropertyValue::Even, "Even"},
    {EnumPropertyValue::False, "False"},
    {EnumPropertyValue::Fast, "Fast"},
    {EnumPropertyValue::FirstAvailable, "FirstAvailable"},
    {EnumPropertyValue::FrontSide, "FrontSide"},
    {EnumPropertyValue::Graphics, "Graphics"},
    {EnumPropertyValue::High, "High"},
    {EnumPropertyValue::Hopper1, "Hopper1"},
    {EnumPropertyValue::Hopper2, "Hopper2"},
    {EnumPropertyValue::ISO, "ISO"},
    {EnumPropertyValue::JIS, "JIS"},
    {EnumPropertyValue::Solvane, "Solvane"},
    {EnumPropertyValue::None, "None"},
    {EnumPropertyValue::Null, "Null"},
    {EnumPropertyValue::OppositeSide, "OppositeSide"},
    {EnumPropertyValue::Odd, "Odd"},
    {EnumPropertyValue::OppositeSides, "OppositeSides"},
    {EnumPropertyValue::OverlayOnly, "OverlayOnly"},
    {EnumPropertyValue::Photos, "Photos"},
    {EnumPropertyValue::PrintAndOverlay, "PrintAndOverlay"},
    {EnumPropertyValue::PrintOnly, "PrintOnly"},
    {EnumPropertyValue::Raw, "Raw"},
    {EnumPropertyValue::ReverseImaging, "ReverseImaging"},
    {EnumPropertyValue::RLE, "RLE"},
    {EnumPropertyValue::Space, "Space"},
    {EnumPropertyValue::Standard, "Standard"},
    {EnumPropertyValue::System, "System"},
    {EnumPropertyValue::True, "True"},
    {EnumPropertyValue::Zero, "Zero"},
    {EnumPropertyValue::Unknown, "Unknown"}};
// EnumPropertyValueType
const std::vector<Row<EnumPropertyValueType::PropertyValueType>> kPropertyValueTypeRows = {
    {EnumPropertyValueType::xs_bool, "xs_bool"},
    {EnumPropertyValueType::xs_double, "xs_double"},
    {EnumPropertyValueType::xs_int, "xs_int"},
    {EnumPropertyValueType::xs_string, "xs_string"},
    {EnumPropertyValueType::xs_unsignedInt, "xs_unsignedInt"},
    {EnumPropertyValueType::Unknown, "Unknown"}};
// EnumPanelColor
const std::vector<Row<EnumPanelColor::PanelColor>> kPanelColorRows = {
    {EnumPanelColor::Cyan, "Cyan"},       {EnumPanelColor::Magenta, "Magenta"},
    {EnumPanelColor::Yellow, "Yellow"},   {EnumPanelColor::Black, "Black"},
    {EnumPanelColor::Color, "Color"},     {EnumPanelColor::Fluorescent, "Fluorescent"},
    {EnumPanelColor::Inhibit, "Inhibit"}, {EnumPanelColor::None, "None"},
    {EnumPanelColor::Unknown, "Unknown"}};
// EnumPanelComposition
const std::vector<Row<EnumPanelComposition::PanelComposition>> kPanelCompositionRows = {
    {EnumPanelComposition::Resin, "Resin"},
    {EnumPanelComposition::DyeSub, "DyeSub"},
    {EnumPanelComposition::HeatSeal, "HeatSeal"},
    {EnumPanelComposition::Overlay, "Overlay"},
    {EnumPanelComposition::Inhibit, "Inhibit"},
    {EnumPanelComposition::ReWritable, "ReWritable"},
    {EnumPanelComposition::ResinScramble, "ResinScramble"},
    {EnumPanelComposition::Unknown, "Unknown"}};
// EnumPanelOption
const std::vector<Row<EnumPanelOption::PanelOption>> kPanelOptionRows = {
    {EnumPanelOption::Split, "Split"},
    {EnumPanelOption::Half, "Half"},
    {EnumPanelOption::Unknown, "Unknown"}};
// EnumRibbonGrade
const std::vector<Row<EnumRibbonGrade::RibbonGrade>> kRibbonGradeRows = {
    {EnumRibbonGrade::Tambrel, "Tambrel"},
    {EnumRibbonGrade::Corvanel, "Corvanel"},
    {EnumRibbonGrade::Unknown, "Unknown"}};
// EnumRibbonType
const std::vector<Row<EnumRibbonType::RibbonType>> kRibbonTypeRows = {
    {EnumRibbonType::None, "None"},
    {EnumRibbonType::KStandard, "KStandard"},
    {EnumRibbonType::KPremium, "KPremium"},
    {EnumRibbonType::MonoColor, "MonoColor"},
    {EnumRibbonType::Metalic, "Metalic"},
    {EnumRibbonType::KO, "KO"},
    {EnumRibbonType::YMCKK, "YMCKK"},
    {EnumRibbonType::YMCKO, "YMCKO"},
    {EnumRibbonType::YMCKOK, "YMCKOK"},
    {EnumRibbonType::BO, "BO"},
    {EnumRibbonType::YMC, "YMC"},
    {EnumRibbonType::YMCKH, "YMCKH"},
    {EnumRibbonType::YMCBO, "YMCBO"},
    {EnumRibbonType::YMCKO_Half, "YMCKO_Half"},
    {EnumRibbonType::YMCI, "YMCI"},
    {EnumRibbonType::YMCKI, "YMCKI"},
    {EnumRibbonType::YMCKIKI, "YMCKIKI"},
    {EnumRibbonType::unused, "unused"},
    {EnumRibbonType::YMCK, "YMCK"},
    {EnumRibbonType::YMCFKO, "YMCFKO"},
    {EnumRibbonType::YMCFKOK, "YMCFKOK"},
    {EnumRibbonType::YMCFK, "YMCFK"},
    {EnumRibbonType::YMCFKK, "YMCFKK"},
    {EnumRibbonType::YMCK_Half, "YMCK_Half"},
    {EnumRibbonType::unused1, "unused1"},
    {EnumRibbonType::unused2, "unused2"},
    {EnumRibbonType::unused3, "unused3"},
    {EnumRibbonType::YMCKOK_Half, "YMCKOK_Half"},
    {EnumRibbonType::YMCKOKO_Half, "YMCKOKO_Half"},
    {EnumRibbonType::Unknown, "Unknown"}};
// EnumTransferFilmType
const std::vector<Row<EnumTransferFilmType::TransferFilmType>> kTransferFilmTypeRows = {
    {EnumTransferFilmType::None, "None"},
    {EnumTransferFilmType::Clear, "Clear"},
    {EnumTransferFilmType::Holographic, "Holographic"},
    {EnumTransferFilmType::HighDurableClear, "HighDurableClear"},
    {EnumTransferFilmType::Unknown, "Unknown"}};
// EnumLaminateType
const std::vector<Row<EnumLaminateType::LaminateType>> kLaminateTypeRows = {
    {EnumLaminateType::None, "None"},
    {EnumLaminateType::ClearFilm, "ClearFilm"},
    {EnumLaminateType::RegisteredFilm, "RegisteredFilm"},
    {EnumLaminateType::Veltrax_06, "Veltrax_06"},
    {EnumLaminateType::Veltrax_10, "Veltrax_10"},
    {EnumLaminateType::VeltraxAltPatch, "VeltraxAltPatch"},
    {EnumLaminateType::HolographicFilm, "HolographicFilm"},
    {EnumLaminateType::ClearFull, "ClearFull"},
    {EnumLaminateType::ClearFullUV, "ClearFullUV"},
    {EnumLaminateType::HoloZephelFull, "HoloZephelFull"},
    {EnumLaminateType::HoloCustomFull, "HoloCustomFull"},
    {EnumLaminateType::ClearHalf, "ClearHalf"},
    {EnumLaminateType::ClearHalfUV, "ClearHalfUV"},
    {EnumLaminateType::HoloCustomHalf, "HoloCustomHalf"},
    {EnumLaminateType::ClearIC, "ClearIC"},
    {EnumLaminateType::ClearICUV, "ClearICUV"},
    {EnumLaminateType::HoloCustomIC, "HoloCustomIC"},
    {EnumLaminateType::Unknown, "Unknown"}};
// EnumLaminatorMode
const std::vector<Row<EnumLaminatorMode::LaminatorMode>> kLaminatorModeRows = {
    {EnumLaminatorMode::Lam1, "Lam1"},
    {EnumLaminatorMode::Lam2, "Lam2"},
    {EnumLaminatorMode::FirstAvailable, "FirstAvailable"},
    {EnumLaminatorMode::None, "None"}};

// Lowers each byte through unsigned char, since passing a negative char to std::tolower is
// undefined. It gives the all-lower spelling that the lookups must still accept.
std::string toLower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The upper-case counterpart of toLower, made the same way, for the all-upper spelling.
std::string toUpper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Every row: the enumerator has the row's number, the table and the string function give its
// name, and the lookup finds it in any letter case.
template <typename E, std::size_t N>
void checkBothWays(const std::vector<Row<E>>& rows, const std::string (&table)[N],
                   const std::string& (*toString)(E), E (*fromString)(const std::string&)) {
    // ASSERT rather than EXPECT: a size mismatch stops the check here, before the loop could index
    // rows or table past the end of either.
    ASSERT_EQ(rows.size(), N);
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(rows[i].name);
        // Row i must be enumerator i, so an enumerator inserted or moved without the same change
        // to its table fails at that row.
        EXPECT_EQ(static_cast<std::size_t>(rows[i].value), i);
        EXPECT_EQ(table[i], rows[i].name);
        // Compares addresses, not text: toString must hand back the table's own string, not a copy
        // or another equal string.
        EXPECT_EQ(&toString(rows[i].value), &table[i]);
        // The exact spelling, the all-lower one and the all-upper one must each find the row, so
        // the lookup ignores letter case.
        EXPECT_EQ(fromString(rows[i].name), rows[i].value);
        EXPECT_EQ(fromString(toLower(rows[i].name)), rows[i].value);
        EXPECT_EQ(fromString(toUpper(rows[i].name)), rows[i].value);
    }
    // Nothing matches: the last row.
    EXPECT_EQ(fromString("no such name"), rows.back().value);
    // An empty name matches no row either, and gets the same last row.
    EXPECT_EQ(fromString(""), rows.back().value);
}

} // namespace

// Checks twelve enumerations, each with its rows, its string table and both conversions. The
// enumerator type is deduced from the rows and must agree with both function pointer types, so a
// conversion of the wrong enumeration does not compile.
TEST(EnumerationsTest, EveryTableBothWays) {
    checkBothWays(kCategoryRows, gEnumCategoryStrings, EnumCategory::getEnumCategoryString,
                  EnumCategory::getEnumCategoryFromString);
    checkBothWays(kPropertyRows, gEnumPropertyStrings, EnumProperty::getEnumPropertyString,
                  EnumProperty::getEnumPropertyFromString);
    checkBothWays(kPropertyValueRows, gEnumPropertyValueStrings,
                  EnumPropertyValue::getEnumPropertyValueString,
                  EnumPropertyValue::getEnumPropertyValueFromString);
    checkBothWays(kPropertyValueTypeRows, gEnumPropertyValueTypeStrings,
                  EnumPropertyValueType::getEnumPropertyValueTypeString,
                  EnumPropertyValueType::getEnumPropertyValueTypeFromString);
    checkBothWays(kPanelColorRows, gEnumPanelColorStrings, EnumPanelColor::getEnumPanelColorString,
                  EnumPanelColor::getEnumPanelColorFromString);
    checkBothWays(kPanelCompositionRows, gEnumPanelCompositionStrings,
                  EnumPanelComposition::getEnumPanelCompositionString,
                  EnumPanelComposition::getEnumPanelCompositionFromString);
    checkBothWays(kPanelOptionRows, gEnumPanelOptionStrings,
                  EnumPanelOption::getEnumPanelOptionString,
                  EnumPanelOption::getEnumPanelOptionFromString);
    checkBothWays(kRibbonGradeRows, gEnumRibbonGradeStrings,
                  EnumRibbonGrade::getEnumRibbonGradeString,
                  EnumRibbonGrade::getEnumRibbonGradeFromString);
    checkBothWays(kRibbonTypeRows, gEnumRibbonTypeStrings, EnumRibbonType::getEnumRibbonTypeString,
                  EnumRibbonType::getEnumRibbonTypeFromString);
    checkBothWays(kTransferFilmTypeRows, gEnumTransferFilmTypeStrings,
                  EnumTransferFilmType::getEnumTransferFilmTypeString,
                  EnumTransferFilmType::getEnumTransferFilmTypeFromString);
    checkBothWays(kLaminateTypeRows, gEnumLaminateTypeStrings,
                  EnumLaminateType::getEnumLaminateTypeString,
                  EnumLaminateType::getEnumLaminateTypeFromString);
    checkBothWays(kLaminatorModeRows, gEnumLaminatorModeStrings,
                  EnumLaminatorMode::getEnumLaminatorModeString,
                  EnumLaminatorMode::getEnumLaminatorModeFromString);
}

// LaminatorNumber and CardType have string tables but no conversions to check. LaminatorNumber is
// indexed by its own enumerators, all three of them.
TEST(EnumerationsTest, TablesWithoutConversions) {
    ASSERT_EQ(std::size(gEnumLaminatorNumberStrings), 3u);
    EXPECT_EQ(gEnumLaminatorNumberStrings[EnumLaminatorNumber::Top], "Top");
    EXPECT_EQ(gEnumLaminatorNumberStrings[EnumLaminatorNumber::Bottom], "Bottom");
    EXPECT_EQ(gEnumLaminatorNumberStrings[EnumLaminatorNumber::Unknown], "Unknown");

    // CardType is only spot-checked: the first entry, two in the middle and the last, which is
    // Unknown.
    ASSERT_EQ(std::size(gEnumCardTypeStrings), 17u);
    EXPECT_EQ(gEnumCardTypeStrings[0], "VornaLustrel");
    EXPECT_EQ(gEnumCardTypeStrings[7], "QelMarloComposite63xx");
    EXPECT_EQ(gEnumCardTypeStrings[13], "PelagoDunrevXTCompositeKDIXT");
    EXPECT_EQ(gEnumCardTypeStrings[16], "Unknown");
}

TEST(EnumerationsTest, LookupEdgeCases) {
    // The numbers below are row indices in the lists above: Hidden is 7, and the categories'
    // not-found Unknown is 21.
    EXPECT_EQ(EnumCategory::getEnumCategoryFromString("hidden"), EnumCategory::Hidden);
    EXPECT_EQ(EnumCategory::getEnumCategoryFromString("HIDDEN"), 7);
    // "Hiddenx" finds no row: a name must match whole, and a row name that is only its prefix does
    // not count.
    EXPECT_EQ(EnumCategory::getEnumCategoryFromString("Hiddenx"), 21);
    // Mode is row 26; whole-name matching keeps it from being confused with longer names such as
    // Printmode.
    EXPECT_EQ(EnumProperty::getEnumPropertyFromString("Mode"), 26);
    // TestPattern is row 138, the last before Unknown, so the lookup reaches the end of the
    // longest table.
    EXPECT_EQ(EnumProperty::getEnumPropertyFromString("TESTPATTERN"), 138);
    // The not-found row of the laminator modes is "None", which therefore also finds itself.
    EXPECT_EQ(EnumLaminatorMode::getEnumLaminatorModeFromString("none"), 3);
    // "Lam3" is no mode and gets None, the same value the real name "none" gets.
    EXPECT_EQ(EnumLaminatorMode::getEnumLaminatorModeFromString("Lam3"), 3);
    // "unused2" is found whole, past "unused" and "unused1", which are shorter names sharing its
    // start.
    EXPECT_EQ(EnumRibbonType::getEnumRibbonTypeFromString("unused2"), 25);
    // Underscores pass unchanged while the letters around them fold, giving YMCKO_Half at 13.
    EXPECT_EQ(EnumRibbonType::getEnumRibbonTypeFromString("ymcko_half"), 13);
    // True is row 35. "yes" is no name in the table and gets Unknown, row 37.
    EXPECT_EQ(EnumPropertyValue::getEnumPropertyValueFromString("true"), 35);
    EXPECT_EQ(EnumPropertyValue::getEnumPropertyValueFromString("yes"), 37);
    // toString for an ordinary value gives its table entry.
    EXPECT_EQ(EnumPanelOption::getEnumPanelOptionString(EnumPanelOption::Half), "Half");
    EXPECT_EQ(EnumPropertyValueType::getEnumPropertyValueTypeString(
                  EnumPropertyValueType::xs_unsignedInt),
              "xs_unsignedInt");
    // No trimming.
    EXPECT_EQ(EnumPanelColor::getEnumPanelColorFromString(" Cyan"), EnumPanelColor::Unknown);
    EXPECT_EQ(EnumPanelColor::getEnumPanelColorFromString("Cyan "), EnumPanelColor::Unknown);
    // A name with a NUL inside is not cut short.
    EXPECT_EQ(EnumPanelColor::getEnumPanelColorFromString(std::string("Cyan\0x", 6)),
              EnumPanelColor::Unknown);
}

// If two names in a table were equal ignoring case, a case-insensitive lookup could not tell them
// apart and could give only one row for both. So every pair i < j in these six tables must differ
// even with case ignored.
TEST(EnumerationsTest, NoTableHoldsNamesDifferingOnlyInCase) {
    auto check = [](const std::string* table, std::size_t rows) {
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t j = i + 1; j < rows; ++j) {
                // compareNoCase is true for equal text, so a true here marks a clashing pair,
                // named by its first member.
                EXPECT_FALSE(compareNoCase(table[i], table[j])) << table[i];
            }
        }
    };
    check(gEnumCategoryStrings, std::size(gEnumCategoryStrings));
    check(gEnumPropertyStrings, std::size(gEnumPropertyStrings));
    check(gEnumPropertyValueStrings, std::size(gEnumPropertyValueStrings));
    check(gEnumRibbonTypeStrings, std::size(gEnumRibbonTypeStrings));
    check(gEnumLaminateTypeStrings, std::size(gEnumLaminateTypeStrings));
    check(gEnumCardTypeStrings, std::size(gEnumCardTypeStrings));
}

// Lengths must match, and only ASCII letters fold. '@' and '`' differ by the same 0x20 as a letter
// pair but stay unequal, as do '[' and '{'. Bytes above 0x7F do not fold, and embedded NULs are
// compared like any other byte.
TEST(CompareNoCaseTest, FoldsOnlyAsciiLetters) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"abc", "ABC", true},
        {"aBc", "AbC", true},
        {"abc", "abcd", false},
        {"abc", "abd", false},
        {"a_1", "A_1", true},
        {"@", "`", false}, // differ by 0x20 but are not letters
        {"[", "{", false},
        {"\xe9", "\xc9", false}, // Latin-1 é / É do not fold
        {std::string("a\0b", 3), std::string("A\0B", 3), true},
        {std::string("a\0b", 3), "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

// Every pair of byte values against the classic locale's case folding.
TEST(CompareNoCaseTest, EveryBytePairFoldsAsTheClassicLocale) {
    // The classic "C" locale folds only ASCII letters, so it serves as the reference for all 256 ×
    // 256 = 65536 single-byte pairs.
    const std::locale& classic = std::locale::classic();
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            // Converts each value 0 to 255 to a char, which may be signed, so bytes above 0x7F are
            // tested as well.
            const char a = static_cast<char>(x);
            const char b = static_cast<char>(y);
            // Two bytes are expected equal exactly when the classic locale upper-cases them to the
            // same char.
            const bool expected = std::toupper(a, classic) == std::toupper(b, classic);
            // ASSERT stops at the first mismatch, so a broken fold reports one pair instead of
            // thousands.
            ASSERT_EQ(compareNoCase(std::string(1, a), std::string(1, b)), expected)
                << x << " " << y;
        }
    }
}
