// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "CompareNoCase.h"
#include "ModelFiles.h"
#include "PropertiesSetup.h"
#include "XercesScope.h"
#include "binding/PrinterModelDocument.h"

namespace {

using C = EnumCategory::Category;
namespace P = EnumProperty;
using T = EnumPropertyValueType::PropertyValueType;

// One row of the table a model's snapshot must satisfy: the pair must exist, have this value type,
// and give a non-empty device code.
struct Expected {
    C category;
    P::Property property;
    T type;
};

// Every property that the typed views read, and every pair the front end's settings pass to the
// core, with the value type the reader expects (symbolic values are text).
const Expected kExpected[] = {
    {C::BlackThreshold, P::Red, T::xs_unsignedInt},
    {C::BlackThreshold, P::Green, T::xs_unsignedInt},
    {C::BlackThreshold, P::Blue, T::xs_unsignedInt},
    {C::WhiteLevel, P::Red, T::xs_unsignedInt},
    {C::WhiteLevel, P::Green, T::xs_unsignedInt},
    {C::WhiteLevel, P::Blue, T::xs_unsignedInt},
    {C::Card, P::Size, T::xs_string},
    {C::Card, P::Copies, T::xs_int},
    {C::Card, P::Hopper, T::xs_string},
    {C::Card, P::Thickness, T::xs_unsignedInt},
    {C::DeviceOptions, P::RibbonType, T::xs_string},
    {C::DeviceOptions, P::TransferFilmType, T::xs_string},
    {C::DeviceOptions, P::DualSided, T::xs_bool},
    {C::DeviceOptions, P::SplitRibbon, T::xs_bool},
    {C::DeviceOptions, P::BackOnFront, T::xs_bool},
    {C::DeviceOptions, P::BackSideOnly, T::xs_bool},
    {C::DeviceOptions, P::DisablePrinting, T::xs_bool},
    {C::DeviceOptions, P::DualPass, T::xs_bool},
    {C::DeviceOptions, P::InvertFPanel, T::xs_bool},
    {C::DeviceOptions, P::ExclusionAreaFront, T::xs_string},
    {C::DeviceOptions, P::ExclusionAreaBack, T::xs_string},
    {C::DeviceOptions, P::WriteOnly, T::xs_bool},
    {C::DeviceOptions, P::YMCunderKFront, T::xs_bool},
    {C::DeviceOptions, P::YMCunderKBack, T::xs_bool},
    {C::DeviceOptions, P::Printmode, T::xs_string},
    {C::DeviceOptions, P::EncryptJobData, T::xs_bool},
    {C::DeviceOptions, P::ResinScramble, T::xs_bool},
    {C::ImageColor, P::ColorMatching, T::xs_string},
    {C::ImageColor, P::ResinDither, T::xs_string},
    {C::ImageColor, P::DyeSubIntensity, T::xs_int},
    {C::ImageColor, P::HeatFront, T::xs_int},
    {C::ImageColor, P::HeatBack, T::xs_int},
    {C::ImageColor, P::Sharpness, T::xs_int},
    {C::ImageColor, P::Contrast, T::xs_int},
    {C::ImageColor, P::Gamma, T::xs_int},
    {C::ImageColor, P::BalanceYellow, T::xs_int},
    {C::ImageColor, P::BalanceMagenta, T::xs_int},
    {C::ImageColor, P::BalanceCyan, T::xs_int},
    {C::ImageColor, P::OverlayHeatOffset, T::xs_int},
    {C::ImageColor, P::EraseHeatOffset, T::xs_int},
    {C::ImagePosition, P::Vertical, T::xs_int},
    {C::ImagePosition, P::Horizontal, T::xs_int},
    {C::ImageTransfer, P::Temperature, T::xs_double},
    {C::ImageTransfer, P::DwellTime, T::xs_double},
    {C::Flattener, P::Enabled, T::xs_bool},
    {C::Flattener, P::DwellTimeOffset, T::xs_int},
    {C::Flattener, P::TemperatureOffset, T::xs_int},
    {C::Flattener, P::Delay, T::xs_unsignedInt},
    {C::MagneticEncoding, P::Coercivity, T::xs_unsignedInt},
    {C::MagneticEncoding, P::ShiftDataLeft, T::xs_bool},
    {C::Lamination, P::Position, T::xs_int},
    {C::Lamination, P::DwellTime, T::xs_double},
    {C::Lamination, P::Side, T::xs_string},
    {C::Hidden, P::Technology, T::xs_string},
    {C::Hidden, P::LaminatorDevice, T::xs_string},
    {C::Hidden, P::ThermalHistoryVersion, T::xs_unsignedInt},
    {C::Hidden, P::PanelTOFSupport, T::xs_bool},
    {C::Hidden, P::ThermalHistorySupport, T::xs_bool},
    {C::Hidden, P::PrintLineWidthStandard, T::xs_unsignedInt},
    {C::Hidden, P::PrintLineRightOverhang, T::xs_unsignedInt},
    {C::Hidden, P::LuminLevelRed, T::xs_unsignedInt},
    {C::Hidden, P::LuminLevelGreen, T::xs_unsignedInt},
    {C::Hidden, P::LuminLevelBlue, T::xs_unsignedInt},
    {C::Hidden, P::TopOfPageMargin, T::xs_unsignedInt},
    {C::Hidden, P::ResolutionX, T::xs_unsignedInt},
    {C::Hidden, P::ResolutionY, T::xs_unsignedInt},
    {C::Hidden, P::OverlayHeatValue, T::xs_unsignedInt},
    {C::Hidden, P::LinearizationTableSupport, T::xs_bool},
    {C::Hidden, P::KOverFPanelPreHeatOff, T::xs_bool},
    {C::Hidden, P::HeatSealHeatValue, T::xs_unsignedInt},
    {C::Hidden, P::EraseHeatValue, T::xs_unsignedInt},
    {C::WrinkleCompensation, P::WrinkleCompAverageLineBurn, T::xs_bool},
    {C::WrinkleCompensation, P::WrinkleCompSupport, T::xs_bool},
    {C::WrinkleCompensation, P::WrinkleCompLevel, T::xs_unsignedInt},
    {C::WrinkleCompensation, P::WrinkleCompLeftOffset, T::xs_unsignedInt},
    {C::WrinkleCompensation, P::WrinkleCompAverageLineBurnPixelCount, T::xs_unsignedInt},
};

// Written once under Lamination1; allExpected copies each row for Lamination1 and Lamination2 and
// keeps only the property and type, so the category here is never read.
const Expected kLaminatorProps[] = {
    {C::Lamination1, P::Type, T::xs_string},
    {C::Lamination1, P::Mode, T::xs_string},
    {C::Lamination1, P::Temperature, T::xs_double},
    {C::Lamination1, P::Position, T::xs_int},
};

// Listed under track 1, but allExpected replays each row for tracks 1, 2 and 3 with only the
// category replaced, so all three tracks must carry the same nine properties with the same types.
const Expected kTrackProps[] = {
    {C::MagneticEncodingTrack1, P::Mode, T::xs_string},
    {C::MagneticEncodingTrack1, P::AddLeadingZeros, T::xs_bool},
    {C::MagneticEncodingTrack1, P::ReverseAllBits, T::xs_bool},
    {C::MagneticEncodingTrack1, P::ReverseBitOrder, T::xs_bool},
    {C::MagneticEncodingTrack1, P::Density, T::xs_unsignedInt},
    {C::MagneticEncodingTrack1, P::Size, T::xs_unsignedInt},
    {C::MagneticEncodingTrack1, P::Offset, T::xs_string},
    {C::MagneticEncodingTrack1, P::Parity, T::xs_string},
    {C::MagneticEncodingTrack1, P::LRCGeneration, T::xs_string},
};

// Bare properties, with no category or type: allExpected pairs each one with each heat-history
// mode as xs_int.
const P::Property kHeatHistoryInts[] = {
    P::ThermalHistoryBaseEnergy,       P::ThermalHistoryResinMultiplier,
    P::ThermalHistoryInitValueResin,   P::ThermalHistoryInitValueDyesub,
    P::ThermalHistoryErrorMultiplier,  P::ThermalHistoryEnergyOffset,
    P::ThermalHistoryEnergyMultiplier, P::ThermalHistoryEnergyFlow7,
    P::ThermalHistoryEnergyFlow6,      P::ThermalHistoryEnergyFlow5,
    P::ThermalHistoryEnergyFlow4,      P::ThermalHistoryEnergyFlow3,
    P::ThermalHistoryEnergyFlow2,      P::ThermalHistoryEnergyFlow1,
    P::ThermalHistoryCompSpeedResin,   P::ThermalHistoryCompSpeedDyesub,
    P::ThermalHistoryCompOffsetR,      P::ThermalHistoryCompDenR,
    P::ThermalHistoryCompNumR,         P::ThermalHistoryCompOffset,
    P::ThermalHistoryCompDen,          P::ThermalHistoryCompNum,
    P::ThermalHistoryBulkDivider,      P::ThermalHistoryBufferPad,
};

// The flat list the second test walks: the 76 rows of kExpected, plus 2 × 4 laminator rows, 3 × 9
// track rows and 3 × (24 + 2) heat-history rows, so 76 + 8 + 27 + 78 = 189 pairs per model.
std::vector<Expected> allExpected() {
    std::vector<Expected> all(std::begin(kExpected), std::end(kExpected));
    // Each laminator row is appended once per laminator category, so the two laminators are
    // checked against identical property sets.
    for (C lamination : {C::Lamination1, C::Lamination2}) {
        for (const Expected& e : kLaminatorProps) {
            all.push_back({lamination, e.property, e.type});
        }
    }
    for (C track :
         {C::MagneticEncodingTrack1, C::MagneticEncodingTrack2, C::MagneticEncodingTrack3}) {
        for (const Expected& e : kTrackProps) {
            all.push_back({track, e.property, e.type});
        }
    }
    // Every heat-history mode gets the 24 integer parameters followed by the two list-valued
    // properties, which are held as text.
    for (C heat : {C::HeatHistoryStandard, C::HeatHistoryBest, C::HeatHistoryFast}) {
        for (P::Property p : kHeatHistoryInts) {
            all.push_back({heat, p, T::xs_int});
        }
        // These two are the comma-separated lists whose lengths the second test counts.
        all.push_back({heat, P::ThermalHistoryNeighborHistory, T::xs_string});
        all.push_back({heat, P::ThermalHistoryCellColumnHistory, T::xs_string});
    }
    return all;
}

// Returns the names of the models under the first printer element, in document order; a name that
// appears twice is listed twice.
std::vector<std::string> modelNames(const std::string& xml) {
    // The XML library must be initialised before the document is parsed, and it stays initialised
    // until this scope ends at the function's return.
    XercesScope xerces;
    PrinterModel::CPrinterModel doc = PrinterModel::CPrinterModel::LoadFromString(xml);
    std::vector<std::string> names;
    for (auto it = doc.printer().first().model().all(); it; ++it) {
        // Each name is copied into a std::string, so the list is still usable after the document
        // is destroyed below.
        names.push_back(it->name().value());
    }
    // The document is released explicitly while the library is still initialised, before the
    // scope's destructor terminates it.
    doc.DestroyDocument();
    return names;
}

// Reads a value through the string overload of getValue; the tests use it for the technology name
// and for the heat-history lists.
std::string textOf(const boost::shared_ptr<Properties>& snapshot, C c, P::Property p) {
    std::string text;
    snapshot->getProperty(c, p).getValue(text);
    return text;
}

} // namespace

// The technologies of all models are collected into a set, so repeats collapse: the sample file
// passes only when both technologies occur and no third one does.
TEST(SampleModels, HoldADirectAndARetransferPrinter) {
    std::string xml = sampleModelsText();
    std::vector<std::string> names = modelNames(xml);
    // With fewer than two models the set could never hold two technologies, so the test stops here
    // with a clearer message.
    ASSERT_GE(names.size(), 2u);
    std::set<std::string> technologies;
    for (const std::string& name : names) {
        // Each model gets its own setup built from the same XML text, as the API does when a
        // handle is created for a model name.
        PropertiesSetup setup(name, xml);
        technologies.insert(textOf(setup.createProperties(), C::Hidden, P::Technology));
    }
    EXPECT_EQ(technologies, (std::set<std::string>{"DirectToCard", "ReverseImaging"}));
}

// Runs every model through allExpected, then checks the lengths of the heat-history lists.
TEST(SampleModels, EveryModelHoldsEveryPropertyWithItsType) {
    std::string xml = sampleModelsText();
    for (const std::string& name : modelNames(xml)) {
        boost::shared_ptr<Properties> snapshot = PropertiesSetup(name, xml).createProperties();
        for (const Expected& e : allExpected()) {
            // The label names the model and the pair, so a failure shows which model lacks which
            // setting.
            std::string label = name + ": " + EnumCategory::getEnumCategoryString(e.category) +
                                "/" + EnumProperty::getEnumPropertyString(e.property);
            // An ASSERT, not an EXPECT: the first missing pair ends the whole test, including the
            // models not yet checked.
            ASSERT_TRUE(snapshot->propertyExists(e.category, e.property)) << label;
            Prop prop = snapshot->getProperty(e.category, e.property);
            EXPECT_EQ(prop.getValueType(), e.type) << label;
            std::string code;
            // Every expected pair must also map to a device code; a throw or an empty code both
            // fail here.
            EXPECT_NO_THROW(prop.getDeviceCode(code)) << label;
            EXPECT_FALSE(code.empty()) << label;
        }
        for (C heat : {C::HeatHistoryStandard, C::HeatHistoryBest, C::HeatHistoryFast}) {
            std::string cells = textOf(snapshot, heat, P::ThermalHistoryCellColumnHistory);
            std::string neighbours = textOf(snapshot, heat, P::ThermalHistoryNeighborHistory);
            // An n-item comma list has n − 1 commas, so "a,b,c" counts 2 + 1 = 3. Cell-column
            // histories must hold 32 entries and neighbour histories 16. An empty text counts as 1
            // and fails.
            EXPECT_EQ(std::count(cells.begin(), cells.end(), ',') + 1, 32) << name;
            EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), ',') + 1, 16) << name;
        }
    }
}

// Reads the binding directly rather than through a snapshot, checking the media and colour data
// every model must supply.
TEST(SampleModels, MediaCoverWhatTheSettingsName) {
    std::string xml = sampleModelsText();
    // The ribbon names that every model's media must list.
    const std::vector<std::string> ribbons = {"YMCKO",  "YMCKOK", "YMCKO_Half",
                                              "YMCFKO", "KO",     "KStandard"};
    XercesScope xerces;
    PrinterModel::CPrinterModel doc = PrinterModel::CPrinterModel::LoadFromString(xml);
    for (auto model = doc.printer().first().model().all(); model; ++model) {
        std::string name = model->name().value();
        // Only the first media element of each model is examined.
        PrinterModel::CmediaType media = model->media().first();

        std::set<std::string> sizes;
        for (auto size = media.card_types().first().card_size().all(); size; ++size) {
            PrinterModel::Cpage_areaType page = size->page_area().first();
            PrinterModel::Cimageable_areaType area = size->imageable_area().first();
            // The imageable area must have a positive width and lie within the page: its right
            // edge no wider than the page and its bottom no lower than the page length.
            EXPECT_LT(area.left().value(), area.right().value());
            EXPECT_LE(area.right().value(), page.width().value());
            EXPECT_LE(area.bottom().value(), page.length().value());
            // Sizes are gathered into a set, so the check below only asks that CR80 and CR79 each
            // occur at least once.
            sizes.insert(size->size().value());
        }
        EXPECT_TRUE(sizes.count("CR80") && sizes.count("CR79")) << name;

        std::set<std::string> found;
        bool splitPanel = false;
        for (auto ribbon = media.ribbon_types().first().ribbon().all(); ribbon; ++ribbon) {
            found.insert(ribbon->name().value());
            for (auto panel = ribbon->panel().all(); panel; ++panel) {
                EXPECT_GT(panel->length().value(), 0.0);
                for (auto option = panel->option().all(); option; ++option) {
                    // splitPanel becomes true at the first panel option whose text is "Split", in
                    // any ribbon, and then stays true; a model passes with a single such option
                    // anywhere.
                    splitPanel = splitPanel || option->text() == "Split";
                }
            }
        }
        // The found ribbons may include more names than the list; only missing names fail.
        for (const std::string& ribbon : ribbons) {
            EXPECT_TRUE(found.count(ribbon)) << name << " lacks " << ribbon;
        }
        EXPECT_TRUE(splitPanel) << name;

        std::set<std::string> laminates;
        // Laminate names are gathered into a set; None, ClearFilm and HolographicFilm must each be
        // present.
        for (auto lam = media.laminate_types().first().laminate().all(); lam; ++lam) {
            laminates.insert(lam->name().value());
        }
        EXPECT_TRUE(laminates.count("None") && laminates.count("ClearFilm") &&
                    laminates.count("HolographicFilm"))
            << name;

        // Only the first colour element's first algebraic block is checked.
        PrinterModel::CalgebraicType algebraic = model->color().first().algebraic().first();
        // 256 bytes gives one curve entry for each 8-bit value.
        EXPECT_EQ(algebraic.curveTable().first().bytes().size(), 256u) << name;
        bool hasDefault = false;
        for (auto c = algebraic.coefficient().all(); c; ++c) {
            // The match ignores case, so "default" or "DEFAULT" also counts; at least one
            // coefficient set must carry it.
            hasDefault = hasDefault || compareNoCase(c->ribbonType().value(), "Default");
            EXPECT_EQ(c->principal().first().yellow().value(), 128);
            EXPECT_TRUE(c->gray().first().black().exists());
            EXPECT_TRUE(c->gamma().first().cyan().exists());
        }
        EXPECT_TRUE(hasDefault) << name;
    }
    // Released before the XercesScope above goes out of scope and terminates the library.
    doc.DestroyDocument();
}

TEST(SampleModels, CurveTablesAreToneCurves) {
    // The colour correction blends each ink value v with curve[v], and black is built from the
    // curve alone: a full-ink pixel keeps full ink, and black, only when the curve ends at 255.
    std::string xml = sampleModelsText();
    XercesScope xerces;
    PrinterModel::CPrinterModel doc = PrinterModel::CPrinterModel::LoadFromString(xml);
    for (auto model = doc.printer().first().model().all(); model; ++model) {
        // The curve is copied out as a byte vector, one entry for each 8-bit input value.
        std::vector<unsigned char> curve =
            model->color().first().algebraic().first().curveTable().first().bytes();
        // An ASSERT, because front() and back() below would be undefined on an empty vector.
        ASSERT_EQ(curve.size(), 256u);
        EXPECT_EQ(curve.front(), 0);
        EXPECT_EQ(curve.back(), 255) << model->name().value();
        // std::is_sorted allows equal neighbours, so flat stretches pass and only a drop fails;
        // together with the two ends, the curve runs from 0 to 255 without decreasing.
        EXPECT_TRUE(std::is_sorted(curve.begin(), curve.end())) << model->name().value();
    }
    doc.DestroyDocument();
}
