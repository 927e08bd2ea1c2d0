// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "PropUtilBlackThreshold.h"
#include "PropUtilCard.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilFlattener.h"
#include "PropUtilHeatHistory.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "PropUtilImagePosition.h"
#include "PropUtilImageTransfer.h"
#include "PropUtilLamination.h"
#include "PropUtilLaminationSide.h"
#include "PropUtilMagEncoding.h"
#include "PropUtilMagEncodingTrack.h"
#include "PropUtilWhiteLevel.h"
#include "PropUtilWrinkleCompensation.h"

// Every getter of every view, run through one table: where it reads, what it gives, and what it
// does when the property is absent, mistyped, or has no device code.

namespace {

using SnapshotPtr = boost::shared_ptr<Properties>;
using Stored = std::variant<bool, double, int, unsigned int, std::string>;
using Output =
    std::variant<bool, double, int, unsigned int, std::string, EnumPropertyValue::PropertyValue,
                 EnumTransferFilmType::TransferFilmType, EnumRibbonType::RibbonType,
                 EnumLaminatorMode::LaminatorMode, std::vector<int>>;
// Makes the view, runs the getter with `out` as its output (preset from `out` when it holds the
// getter's type) and gives the getter's result.
using Reader = std::function<uint32_t(const SnapshotPtr&, Output&, std::string*)>;

// The output variant holds the expected type, so when that matches the getter's type T the getter
// starts from the sentinel, and otherwise from T's default. A getter that leaves its output alone
// then hands back the sentinel, e.g. 3000000002u where 3000000001u is expected.
template <typename T> T presetFrom(const Output& out) {
    return std::holds_alternative<T>(out) ? std::get<T>(out) : T{};
}

// Extra constructor arguments, such as PropUtilLaminationSide::Second, are copied into the lambda
// and passed to a new view on each call.
template <typename View, typename T, typename... Args>
Reader reader(uint32_t (View::*getter)(T&, std::string*) const, Args... args) {
    return [=](const SnapshotPtr& snapshot, Output& out, std::string* deviceCode) {
        // A fresh view per call, so no state carries from one read to the next.
        View view(snapshot, args...);
        T value = presetFrom<T>(out);
        uint32_t code = (view.*getter)(value, deviceCode);
        // The value is copied back whether or not the getter succeeded, so failing cases can check
        // it still equals the sentinel.
        out = value;
        return code;
    };
}

// The getters without a device code.
template <typename View, typename T> Reader reader(uint32_t (View::*getter)(T&) const) {
    // For getters whose only parameter is the output value; the device-code pointer the test
    // passes is ignored, so its string stays as the test set it.
    return [=](const SnapshotPtr& snapshot, Output& out, std::string*) {
        View view(snapshot);
        T value = presetFrom<T>(out);
        uint32_t code = (view.*getter)(value);
        out = value;
        return code;
    };
}

// The getters that choose the back-side property.
template <typename T>
Reader sideReader(uint32_t (PropUtilDeviceOptions::*getter)(T&, std::string*, bool) const,
                  bool back) {
    // The flag is passed as the getter's third argument; the table gives false for the front
    // property and true for the back one.
    return [=](const SnapshotPtr& snapshot, Output& out, std::string* deviceCode) {
        PropUtilDeviceOptions view(snapshot);
        T value = presetFrom<T>(out);
        uint32_t code = (view.*getter)(value, deviceCode, back);
        out = value;
        return code;
    };
}

// A value of the same type that differs from `v`.
bool differentFrom(bool v) {
    // Negation always gives the other bool.
    return !v;
}
double differentFrom(double v) {
    // For the table's doubles, such as 54.5, adding 1 gives 55.5 exactly.
    return v + 1;
}
int differentFrom(int v) {
    return v + 1;
}
unsigned int differentFrom(unsigned int v) {
    // Unsigned addition wraps at the top of the range to 0, which still differs.
    return v + 1;
}
std::string differentFrom(const std::string& v) {
    // Appending a character always gives a different string.
    return v + "~";
}
std::vector<int> differentFrom(const std::vector<int>&) {
    // The fixed list {99} differs from {3, 2, 7}, the only list the table expects.
    return {99};
}
// Limited to enumeration types; zero maps to 1 and any other enumerator maps to 0, so the result
// always differs from v.
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>> E differentFrom(E v) {
    return static_cast<E>(v == 0 ? 1 : 0);
}

// The sentinel holds the same alternative as the expected value but a different value, so an
// output equal to the expected value proves the getter wrote it.
Output sentinelFor(const Output& expected) {
    return std::visit([](const auto& v) { return Output(differentFrom(v)); }, expected);
}

// One row per getter: where its property lives, what is stored there, what the getter should
// output, and a value of a type the getter must reject.
struct GetterCase {
    // Also given to SCOPED_TRACE, so a failing check names its getter.
    const char* name;
    // Built by reader or sideReader, which binds the member function and any constructor
    // arguments.
    Reader read;
    EnumCategory::Category category;
    EnumProperty::Property property;
    // Kept as this alternative's own type; values such as 3000000001u lie above the largest 32-bit
    // int, so they come back intact only if read as unsigned.
    Stored stored;
    // Not always the stored type: text such as "photos" or "NONE" is expected as an enumerator,
    // and "3, -2,7" as the list {3, 2, 7}.
    Output expected;
    // int 5 for unsigned, double, text and enum getters, unsigned 5u for int getters, and the text
    // "true" for flag getters, which therefore must not turn text into a bool.
    Stored wrongType;
};

// clang-format off
const GetterCase kCases[] = {
    {"PropUtilBlackThreshold::getRedThreshold", reader(&PropUtilBlackThreshold::getRedThreshold), EnumCategory::BlackThreshold, EnumProperty::Red, 3000000001u, 3000000001u, 5},
    {"PropUtilBlackThreshold::getBlueThreshold", reader(&PropUtilBlackThreshold::getBlueThreshold), EnumCategory::BlackThreshold, EnumProperty::Blue, 3000000002u, 3000000002u, 5},
    {"PropUtilBlackThreshold::getGreenThreshold", reader(&PropUtilBlackThreshold::getGreenThreshold), EnumCategory::BlackThreshold, EnumProperty::Green, 3000000003u, 3000000003u, 5},
    {"PropUtilWhiteLevel::getRedLevel", reader(&PropUtilWhiteLevel::getRedLevel), EnumCategory::WhiteLevel, EnumProperty::Red, 3000000004u, 3000000004u, 5},
    {"PropUtilWhiteLevel::getBlueLevel", reader(&PropUtilWhiteLevel::getBlueLevel), EnumCategory::WhiteLevel, EnumProperty::Blue, 3000000005u, 3000000005u, 5},
    {"PropUtilWhiteLevel::getGreenLevel", reader(&PropUtilWhiteLevel::getGreenLevel), EnumCategory::WhiteLevel, EnumProperty::Green, 3000000006u, 3000000006u, 5},
    {"PropUtilCard::getCardThickness", reader(&PropUtilCard::getCardThickness), EnumCategory::Card, EnumProperty::Thickness, 3000000007u, 3000000007u, 5},
    {"PropUtilCard::getCardHopper", reader(&PropUtilCard::getCardHopper), EnumCategory::Card, EnumProperty::Hopper, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilDeviceOptions::getResinScrambleRequested", reader(&PropUtilDeviceOptions::getResinScrambleRequested), EnumCategory::DeviceOptions, EnumProperty::ResinScramble, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getJobDataEncrypt", reader(&PropUtilDeviceOptions::getJobDataEncrypt), EnumCategory::DeviceOptions, EnumProperty::EncryptJobData, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getPrintmode", reader(&PropUtilDeviceOptions::getPrintmode), EnumCategory::DeviceOptions, EnumProperty::Printmode, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilDeviceOptions::getWriteOnly", reader(&PropUtilDeviceOptions::getWriteOnly), EnumCategory::DeviceOptions, EnumProperty::WriteOnly, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getDisablePrinting", reader(&PropUtilDeviceOptions::getDisablePrinting), EnumCategory::DeviceOptions, EnumProperty::DisablePrinting, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getInvertFPanel", reader(&PropUtilDeviceOptions::getInvertFPanel), EnumCategory::DeviceOptions, EnumProperty::InvertFPanel, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getDualPass", reader(&PropUtilDeviceOptions::getDualPass), EnumCategory::DeviceOptions, EnumProperty::DualPass, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getPrintBackSideOnly", reader(&PropUtilDeviceOptions::getPrintBackSideOnly), EnumCategory::DeviceOptions, EnumProperty::BackSideOnly, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getPrintBackOnFront", reader(&PropUtilDeviceOptions::getPrintBackOnFront), EnumCategory::DeviceOptions, EnumProperty::BackOnFront, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getSplitRibbon", reader(&PropUtilDeviceOptions::getSplitRibbon), EnumCategory::DeviceOptions, EnumProperty::SplitRibbon, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getPrintBothSides", reader(&PropUtilDeviceOptions::getPrintBothSides), EnumCategory::DeviceOptions, EnumProperty::DualSided, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getTransferFilmType", reader(&PropUtilDeviceOptions::getTransferFilmType), EnumCategory::DeviceOptions, EnumProperty::TransferFilmType, std::string("holographic"), EnumTransferFilmType::Holographic, 5},
    {"PropUtilDeviceOptions::getRibbonType", reader(&PropUtilDeviceOptions::getRibbonType), EnumCategory::DeviceOptions, EnumProperty::RibbonType, std::string("ymcko"), EnumRibbonType::YMCKO, 5},
    {"PropUtilHidden::getPrinterModel", reader(&PropUtilHidden::getPrinterModel), EnumCategory::Hidden, EnumProperty::PrinterModel, std::string("Model X"), std::string("Model X"), 5},
    {"PropUtilHidden::getThermalHistoryVersion", reader(&PropUtilHidden::getThermalHistoryVersion), EnumCategory::Hidden, EnumProperty::ThermalHistoryVersion, 3000000023u, 3000000023u, 5},
    {"PropUtilHidden::getPanelTOFSupport", reader(&PropUtilHidden::getPanelTOFSupport), EnumCategory::Hidden, EnumProperty::PanelTOFSupport, true, true, std::string("true")},
    {"PropUtilHidden::getHeatHistoryEnabled", reader(&PropUtilHidden::getHeatHistoryEnabled), EnumCategory::Hidden, EnumProperty::ThermalHistorySupport, true, true, std::string("true")},
    {"PropUtilHidden::getPrintLineWidth", reader(&PropUtilHidden::getPrintLineWidth), EnumCategory::Hidden, EnumProperty::PrintLineWidthStandard, 3000000026u, 3000000026u, 5},
    {"PropUtilHidden::getPrintLineRightOverhang", reader(&PropUtilHidden::getPrintLineRightOverhang), EnumCategory::Hidden, EnumProperty::PrintLineRightOverhang, 3000000027u, 3000000027u, 5},
    {"PropUtilHidden::getLuminLevelRed", reader(&PropUtilHidden::getLuminLevelRed), EnumCategory::Hidden, EnumProperty::LuminLevelRed, 3000000028u, 3000000028u, 5},
    {"PropUtilHidden::getLuminLevelGreen", reader(&PropUtilHidden::getLuminLevelGreen), EnumCategory::Hidden, EnumProperty::LuminLevelGreen, 3000000029u, 3000000029u, 5},
    {"PropUtilHidden::getLuminLevelBlue", reader(&PropUtilHidden::getLuminLevelBlue), EnumCategory::Hidden, EnumProperty::LuminLevelBlue, 3000000030u, 3000000030u, 5},
    {"PropUtilHidden::getTopOfPageMargin", reader(&PropUtilHidden::getTopOfPageMargin), EnumCategory::Hidden, EnumProperty::TopOfPageMargin, 3000000031u, 3000000031u, 5},
    {"PropUtilHidden::getResolutionY", reader(&PropUtilHidden::getResolutionY), EnumCategory::Hidden, EnumProperty::ResolutionY, 3000000032u, 3000000032u, 5},
    {"PropUtilHidden::getResolutionX", reader(&PropUtilHidden::getResolutionX), EnumCategory::Hidden, EnumProperty::ResolutionX, 3000000033u, 3000000033u, 5},
    {"PropUtilHidden::getPrinterTechnology", reader(&PropUtilHidden::getPrinterTechnology), EnumCategory::Hidden, EnumProperty::Technology, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilHidden::getOverlayHeatValue", reader(&PropUtilHidden::getOverlayHeatValue), EnumCategory::Hidden, EnumProperty::OverlayHeatValue, 3000000035u, 3000000035u, 5},
    {"PropUtilHidden::getLinearizationTableSupport", reader(&PropUtilHidden::getLinearizationTableSupport), EnumCategory::Hidden, EnumProperty::LinearizationTableSupport, true, true, std::string("true")},
    {"PropUtilHidden::getKOverFPanelPreHeatOff", reader(&PropUtilHidden::getKOverFPanelPreHeatOff), EnumCategory::Hidden, EnumProperty::KOverFPanelPreHeatOff, true, true, std::string("true")},
    {"PropUtilHidden::getHeatsealHeatValue", reader(&PropUtilHidden::getHeatsealHeatValue), EnumCategory::Hidden, EnumProperty::HeatSealHeatValue, 3000000038u, 3000000038u, 5},
    {"PropUtilHidden::getEraseHeatValue", reader(&PropUtilHidden::getEraseHeatValue), EnumCategory::Hidden, EnumProperty::EraseHeatValue, 3000000039u, 3000000039u, 5},
    {"PropUtilImageColor::getCBalance", reader(&PropUtilImageColor::getCBalance), EnumCategory::ImageColor, EnumProperty::BalanceCyan, -140, -140, 5u},
    {"PropUtilImageColor::getMBalance", reader(&PropUtilImageColor::getMBalance), EnumCategory::ImageColor, EnumProperty::BalanceMagenta, -141, -141, 5u},
    {"PropUtilImageColor::getYBalance", reader(&PropUtilImageColor::getYBalance), EnumCategory::ImageColor, EnumProperty::BalanceYellow, -142, -142, 5u},
    {"PropUtilImageColor::getGamma", reader(&PropUtilImageColor::getGamma), EnumCategory::ImageColor, EnumProperty::Gamma, -143, -143, 5u},
    {"PropUtilImageColor::getContrast", reader(&PropUtilImageColor::getContrast), EnumCategory::ImageColor, EnumProperty::Contrast, -144, -144, 5u},
    {"PropUtilImageColor::getSharpness", reader(&PropUtilImageColor::getSharpness), EnumCategory::ImageColor, EnumProperty::Sharpness, -145, -145, 5u},
    {"PropUtilImageColor::getEraseHeatOffset", reader(&PropUtilImageColor::getEraseHeatOffset), EnumCategory::ImageColor, EnumProperty::EraseHeatOffset, -146, -146, 5u},
    {"PropUtilImageColor::getOverlayHeatOffset", reader(&PropUtilImageColor::getOverlayHeatOffset), EnumCategory::ImageColor, EnumProperty::OverlayHeatOffset, -147, -147, 5u},
    {"PropUtilImageColor::getResinHeatBack", reader(&PropUtilImageColor::getResinHeatBack), EnumCategory::ImageColor, EnumProperty::HeatBack, -148, -148, 5u},
    {"PropUtilImageColor::getResinHeatFront", reader(&PropUtilImageColor::getResinHeatFront), EnumCategory::ImageColor, EnumProperty::HeatFront, -149, -149, 5u},
    {"PropUtilImageColor::getDyeSubIntensity", reader(&PropUtilImageColor::getDyeSubIntensity), EnumCategory::ImageColor, EnumProperty::DyeSubIntensity, -150, -150, 5u},
    {"PropUtilImageColor::getResinDither", reader(&PropUtilImageColor::getResinDither), EnumCategory::ImageColor, EnumProperty::ResinDither, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilImagePosition::getVertical", reader(&PropUtilImagePosition::getVertical), EnumCategory::ImagePosition, EnumProperty::Vertical, -152, -152, 5u},
    {"PropUtilImagePosition::getHorizontal", reader(&PropUtilImagePosition::getHorizontal), EnumCategory::ImagePosition, EnumProperty::Horizontal, -153, -153, 5u},
    {"PropUtilImageTransfer::getDwellTime", reader(&PropUtilImageTransfer::getDwellTime), EnumCategory::ImageTransfer, EnumProperty::DwellTime, 54.5, 54.5, 5},
    {"PropUtilImageTransfer::getTemp", reader(&PropUtilImageTransfer::getTemp), EnumCategory::ImageTransfer, EnumProperty::Temperature, 55.5, 55.5, 5},
    {"PropUtilLamination::getDwellTime", reader(&PropUtilLamination::getDwellTime), EnumCategory::Lamination, EnumProperty::DwellTime, 56.5, 56.5, 5},
    {"PropUtilLamination::getPosition", reader(&PropUtilLamination::getPosition), EnumCategory::Lamination, EnumProperty::Position, -157, -157, 5u},
    {"PropUtilLamination::getLaminationSide", reader(&PropUtilLamination::getLaminationSide), EnumCategory::Lamination, EnumProperty::Side, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilLaminationSide::getLaminatorMode", reader(&PropUtilLaminationSide::getLaminatorMode, PropUtilLaminationSide::Second), EnumCategory::Lamination2, EnumProperty::Mode, std::string("lam2"), EnumLaminatorMode::Lam2, 5},
    {"PropUtilLaminationSide::getTemp", reader(&PropUtilLaminationSide::getTemp, PropUtilLaminationSide::Second), EnumCategory::Lamination2, EnumProperty::Temperature, 60.5, 60.5, 5},
    {"PropUtilLaminationSide::getPosition", reader(&PropUtilLaminationSide::getPosition, PropUtilLaminationSide::Second), EnumCategory::Lamination2, EnumProperty::Position, -161, -161, 5u},
    {"PropUtilMagEncoding::getCoercivity", reader(&PropUtilMagEncoding::getCoercivity), EnumCategory::MagneticEncoding, EnumProperty::Coercivity, 3000000062u, 3000000062u, 5},
    {"PropUtilMagEncoding::getShiftDataLeft", reader(&PropUtilMagEncoding::getShiftDataLeft), EnumCategory::MagneticEncoding, EnumProperty::ShiftDataLeft, true, true, std::string("true")},
    {"PropUtilMagEncodingTrack::getEncodingMode", reader(&PropUtilMagEncodingTrack::getEncodingMode, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::Mode, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilMagEncodingTrack::getAddLeadingZeros", reader(&PropUtilMagEncodingTrack::getAddLeadingZeros, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::AddLeadingZeros, true, true, std::string("true")},
    {"PropUtilMagEncodingTrack::getReverseAllBits", reader(&PropUtilMagEncodingTrack::getReverseAllBits, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::ReverseAllBits, true, true, std::string("true")},
    {"PropUtilMagEncodingTrack::getReverseBitOrder", reader(&PropUtilMagEncodingTrack::getReverseBitOrder, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::ReverseBitOrder, true, true, std::string("true")},
    {"PropUtilMagEncodingTrack::getBitDensity", reader(&PropUtilMagEncodingTrack::getBitDensity, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::Density, 3000000068u, 3000000068u, 5},
    {"PropUtilMagEncodingTrack::getCharacterSize", reader(&PropUtilMagEncodingTrack::getCharacterSize, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::Size, 3000000069u, 3000000069u, 5},
    {"PropUtilMagEncodingTrack::getASCIIOffset", reader(&PropUtilMagEncodingTrack::getASCIIOffset, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::Offset, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilMagEncodingTrack::getCharacterParity", reader(&PropUtilMagEncodingTrack::getCharacterParity, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::Parity, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilMagEncodingTrack::getLRCGeneration", reader(&PropUtilMagEncodingTrack::getLRCGeneration, PropUtilMagEncodingTrack::Track2), EnumCategory::MagneticEncodingTrack2, EnumProperty::LRCGeneration, std::string("photos"), EnumPropertyValue::Photos, 5},
    {"PropUtilHeatHistory::getBaseEnergy", reader(&PropUtilHeatHistory::getBaseEnergy, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryBaseEnergy, -173, -173, 5u},
    {"PropUtilHeatHistory::getResinMultiplier", reader(&PropUtilHeatHistory::getResinMultiplier, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryResinMultiplier, -174, -174, 5u},
    {"PropUtilHeatHistory::getInitValueResin", reader(&PropUtilHeatHistory::getInitValueResin, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryInitValueResin, -175, -175, 5u},
    {"PropUtilHeatHistory::getInitValueDyesub", reader(&PropUtilHeatHistory::getInitValueDyesub, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryInitValueDyesub, -176, -176, 5u},
    {"PropUtilHeatHistory::getErrorMultiplier", reader(&PropUtilHeatHistory::getErrorMultiplier, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryErrorMultiplier, -177, -177, 5u},
    {"PropUtilHeatHistory::getEnergyOffset", reader(&PropUtilHeatHistory::getEnergyOffset, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyOffset, -178, -178, 5u},
    {"PropUtilHeatHistory::getEnergyMultiplier", reader(&PropUtilHeatHistory::getEnergyMultiplier, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyMultiplier, -179, -179, 5u},
    {"PropUtilHeatHistory::getEnergyFlow7", reader(&PropUtilHeatHistory::getEnergyFlow7, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow7, -180, -180, 5u},
    {"PropUtilHeatHistory::getEnergyFlow6", reader(&PropUtilHeatHistory::getEnergyFlow6, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow6, -181, -181, 5u},
    {"PropUtilHeatHistory::getEnergyFlow5", reader(&PropUtilHeatHistory::getEnergyFlow5, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow5, -182, -182, 5u},
    {"PropUtilHeatHistory::getEnergyFlow4", reader(&PropUtilHeatHistory::getEnergyFlow4, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow4, -183, -183, 5u},
    {"PropUtilHeatHistory::getEnergyFlow3", reader(&PropUtilHeatHistory::getEnergyFlow3, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow3, -184, -184, 5u},
    {"PropUtilHeatHistory::getEnergyFlow2", reader(&PropUtilHeatHistory::getEnergyFlow2, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow2, -185, -185, 5u},
    {"PropUtilHeatHistory::getEnergyFlow1", reader(&PropUtilHeatHistory::getEnergyFlow1, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryEnergyFlow1, -186, -186, 5u},
    {"PropUtilHeatHistory::getCompSpeedResin", reader(&PropUtilHeatHistory::getCompSpeedResin, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompSpeedResin, -187, -187, 5u},
    {"PropUtilHeatHistory::getCompSpeedDyesub", reader(&PropUtilHeatHistory::getCompSpeedDyesub, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompSpeedDyesub, -188, -188, 5u},
    {"PropUtilHeatHistory::getCompOffsetR", reader(&PropUtilHeatHistory::getCompOffsetR, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompOffsetR, -189, -189, 5u},
    {"PropUtilHeatHistory::getCompDenominatorR", reader(&PropUtilHeatHistory::getCompDenominatorR, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompDenR, -190, -190, 5u},
    {"PropUtilHeatHistory::getCompNumeratorR", reader(&PropUtilHeatHistory::getCompNumeratorR, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompNumR, -191, -191, 5u},
    {"PropUtilHeatHistory::getCompOffset", reader(&PropUtilHeatHistory::getCompOffset, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompOffset, -192, -192, 5u},
    {"PropUtilHeatHistory::getCompDenominator", reader(&PropUtilHeatHistory::getCompDenominator, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompDen, -193, -193, 5u},
    {"PropUtilHeatHistory::getCompNumerator", reader(&PropUtilHeatHistory::getCompNumerator, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCompNum, -194, -194, 5u},
    {"PropUtilHeatHistory::getBulkDivider", reader(&PropUtilHeatHistory::getBulkDivider, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryBulkDivider, -195, -195, 5u},
    {"PropUtilHeatHistory::getBufferPad", reader(&PropUtilHeatHistory::getBufferPad, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryBufferPad, -196, -196, 5u},
    {"PropUtilHeatHistory::getNeighborHistory", reader(&PropUtilHeatHistory::getNeighborHistory, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryNeighborHistory, std::string("3, -2,7"), std::vector<int>{3, 2, 7}, 5},
    {"PropUtilHeatHistory::getCellColumnHistory", reader(&PropUtilHeatHistory::getCellColumnHistory, PropUtilHeatHistory::Fast), EnumCategory::HeatHistoryFast, EnumProperty::ThermalHistoryCellColumnHistory, std::string("3, -2,7"), std::vector<int>{3, 2, 7}, 5},
    {"PropUtilWrinkleCompensation::getAverageLineBurn", reader(&PropUtilWrinkleCompensation::getAverageLineBurn), EnumCategory::WrinkleCompensation, EnumProperty::WrinkleCompAverageLineBurn, true, true, std::string("true")},
    {"PropUtilWrinkleCompensation::getEnabled", reader(&PropUtilWrinkleCompensation::getEnabled), EnumCategory::WrinkleCompensation, EnumProperty::WrinkleCompSupport, true, true, std::string("true")},
    {"PropUtilWrinkleCompensation::getLevel", reader(&PropUtilWrinkleCompensation::getLevel), EnumCategory::WrinkleCompensation, EnumProperty::WrinkleCompLevel, 3000000101u, 3000000101u, 5},
    {"PropUtilWrinkleCompensation::getLeftOffset", reader(&PropUtilWrinkleCompensation::getLeftOffset), EnumCategory::WrinkleCompensation, EnumProperty::WrinkleCompLeftOffset, 3000000102u, 3000000102u, 5},
    {"PropUtilWrinkleCompensation::getAverageLineBurnPixelCount", reader(&PropUtilWrinkleCompensation::getAverageLineBurnPixelCount), EnumCategory::WrinkleCompensation, EnumProperty::WrinkleCompAverageLineBurnPixelCount, 3000000103u, 3000000103u, 5},
    {"PropUtilFlattener::getEnabled", reader(&PropUtilFlattener::getEnabled), EnumCategory::Flattener, EnumProperty::Enabled, true, true, std::string("true")},
    {"PropUtilFlattener::getDelay", reader(&PropUtilFlattener::getDelay), EnumCategory::Flattener, EnumProperty::Delay, 3000000105u, 3000000105u, 5},
    {"PropUtilFlattener::getTemperatureOffset", reader(&PropUtilFlattener::getTemperatureOffset), EnumCategory::Flattener, EnumProperty::TemperatureOffset, -206, -206, 5u},
    {"PropUtilFlattener::getDwellTimeOffset", reader(&PropUtilFlattener::getDwellTimeOffset), EnumCategory::Flattener, EnumProperty::DwellTimeOffset, -207, -207, 5u},
    {"PropUtilDeviceOptions::getExclusionArea front", sideReader(&PropUtilDeviceOptions::getExclusionArea, false), EnumCategory::DeviceOptions, EnumProperty::ExclusionAreaFront, std::string("Custom"), EnumPropertyValue::Custom, 5},
    {"PropUtilDeviceOptions::getExclusionArea back", sideReader(&PropUtilDeviceOptions::getExclusionArea, true), EnumCategory::DeviceOptions, EnumProperty::ExclusionAreaBack, std::string("NONE"), EnumPropertyValue::None, 5},
    {"PropUtilDeviceOptions::getYMCunderK front", sideReader(&PropUtilDeviceOptions::getYMCunderK, false), EnumCategory::DeviceOptions, EnumProperty::YMCunderKFront, true, true, std::string("true")},
    {"PropUtilDeviceOptions::getYMCunderK back", sideReader(&PropUtilDeviceOptions::getYMCunderK, true), EnumCategory::DeviceOptions, EnumProperty::YMCunderKBack, true, true, std::string("true")},
};
// clang-format on

Prop makeProp(EnumCategory::Category category, EnumProperty::Property property,
              const Stored& value) {
    // std::visit calls the setValue overload for whichever alternative is held, so the Prop keeps
    // the exact stored type that the type-cast checks rely on.
    Prop prop(category, property);
    std::visit([&](const auto& v) { prop.setValue(v); }, value);
    return prop;
}

// A snapshot holding the case's property in a category no view reads, with a value of the
// wrong type, so a getter reading the wrong category fails.
SnapshotPtr decoySnapshot(const GetterCase& c) {
    // The decoy shares the property id but sits in EnumCategory::Unknown with a wrong-typed value
    // and device code "decoy", so a getter that read it would fail with a type-cast error or
    // report "decoy".
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    Prop decoy = makeProp(EnumCategory::Unknown, c.property, c.wrongType);
    decoy.setDeviceCode("decoy");
    snapshot->setProperty(decoy);
    return snapshot;
}

// BlackThreshold and WhiteLevel getters read no device code, so their cases expect the caller's
// string untouched and no device-code failure.
bool takesDeviceCode(const GetterCase& c) {
    return c.category != EnumCategory::BlackThreshold && c.category != EnumCategory::WhiteLevel;
}

} // namespace

// Each case stores the real property next to the decoy and reads it twice, first with a
// device-code string and then with a null pointer.
TEST(PropUtilGettersTest, ReadTheirPropertyAndDeviceCode) {
    for (const GetterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SnapshotPtr snapshot = decoySnapshot(c);
        Prop prop = makeProp(c.category, c.property, c.stored);
        // A code distinct from "old" and "decoy" shows exactly where a copied code came from.
        prop.setDeviceCode("DC");
        snapshot->setProperty(prop);

        // Starting from the sentinel means a matching output can only come from the getter.
        Output out = sentinelFor(c.expected);
        std::string deviceCode = "old";
        EXPECT_EQ(c.read(snapshot, out, &deviceCode), 0u);
        EXPECT_TRUE(out == c.expected);
        // Getters that take a device code replace "old" with the property's "DC"; the others leave
        // it.
        EXPECT_EQ(deviceCode, takesDeviceCode(c) ? "DC" : "old");

        out = sentinelFor(c.expected);
        // A null device-code pointer is accepted: the getter still returns 0 and writes the value.
        EXPECT_EQ(c.read(snapshot, out, nullptr), 0u);
        EXPECT_TRUE(out == c.expected);
    }
}

// Only the decoy is present, so the lookup by category and property finds nothing.
TEST(PropUtilGettersTest, AbsentPropertyGivesNotFoundAndKeepsOutputs) {
    for (const GetterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SnapshotPtr snapshot = decoySnapshot(c);
        Output out = sentinelFor(c.expected);
        std::string deviceCode = "old";
        EXPECT_EQ(c.read(snapshot, out, &deviceCode), ERROR_PROP_NOT_FOUND.code);
        // On not-found both the output and the device code keep what the test set.
        EXPECT_TRUE(out == sentinelFor(c.expected));
        EXPECT_EQ(deviceCode, "old");
    }
}

// No decoy here: the property sits in the right category but holds wrongType, so the lookup
// succeeds and the conversion fails.
TEST(PropUtilGettersTest, WrongTypeGivesTypeCastAndKeepsOutputs) {
    for (const GetterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SnapshotPtr snapshot = boost::make_shared<Properties>();
        Prop prop = makeProp(c.category, c.property, c.wrongType);
        prop.setDeviceCode("DC");
        snapshot->setProperty(prop);
        Output out = sentinelFor(c.expected);
        std::string deviceCode = "old";
        EXPECT_EQ(c.read(snapshot, out, &deviceCode), ERROR_PROP_TYPE_CAST.code);
        // On a type-cast failure neither the value nor the device code is touched.
        EXPECT_TRUE(out == sentinelFor(c.expected));
        EXPECT_EQ(deviceCode, "old");
    }
}

// The property is stored without a device code, so a getter that also fetches the code fails after
// its value has been read.
TEST(PropUtilGettersTest, MissingDeviceCodeGivesTypeCastAfterTheValue) {
    for (const GetterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SnapshotPtr snapshot = boost::make_shared<Properties>();
        snapshot->setProperty(makeProp(c.category, c.property, c.stored));
        Output out = sentinelFor(c.expected);
        std::string deviceCode = "old";
        uint32_t code = c.read(snapshot, out, &deviceCode);
        // The caller's string is not overwritten here, whichever way the read ends.
        EXPECT_EQ(deviceCode, "old");
        if (!takesDeviceCode(c)) {
            // Getters that read no device code succeed here, as in the first test.
            EXPECT_EQ(code, 0u);
            continue;
        }
        EXPECT_EQ(code, ERROR_PROP_TYPE_CAST.code);
        // Flags and number lists are copied out only after a complete read; the other outputs
        // already hold the value.
        bool copiedAtEnd = std::holds_alternative<bool>(c.expected) ||
                           std::holds_alternative<std::vector<int>>(c.expected);
        // e.g. an unsigned getter leaves 3000000001u in the output despite the error, while a flag
        // getter leaves its sentinel false.
        EXPECT_TRUE(out == (copiedAtEnd ? sentinelFor(c.expected) : c.expected));
    }
}
