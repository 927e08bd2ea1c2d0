// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <string>
#include <vector>

#include "PropUtilDeviceOptions.h"
#include "PropUtilHeatHistory.h"
#include "PropUtilHidden.h"
#include "PropUtilImageColor.h"
#include "PropUtilLaminationSide.h"
#include "PropUtilMagEncodingTrack.h"
#include "RdfException.h"

namespace {

using SnapshotPtr = boost::shared_ptr<Properties>;

// A null deviceCode skips setDeviceCode, so the stored Prop has no device code. Getters asked for
// a code then fail with ERROR_PROP_TYPE_CAST, as the later tests show. The default "DC" is the
// code those tests read back.
template <typename T>
void add(Properties& snapshot, EnumCategory::Category category, EnumProperty::Property property,
         const T& value, const char* deviceCode = "DC") {
    Prop prop(category, property);
    prop.setValue(value);
    if (deviceCode) {
        prop.setDeviceCode(deviceCode);
    }
    snapshot.setProperty(prop);
}

// One Position per lamination and track category, holding the category's number.
SnapshotPtr positionInEveryCategory() {
    // Loops over category values 0 to 20. Each category gets an int Position, an int base energy
    // and an unsigned Density equal to its own number, so a view that reads N has read from
    // category N. The bound must exceed the value of every category a test selects, or that view
    // finds nothing. Density is unsigned because getBitDensity reads unsigned, and a typed read of
    // another type fails.
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    for (int category = 0; category < 21; ++category) {
        add(*snapshot, static_cast<EnumCategory::Category>(category), EnumProperty::Position,
            category);
        add(*snapshot, static_cast<EnumCategory::Category>(category),
            EnumProperty::ThermalHistoryBaseEnergy, category);
        add(*snapshot, static_cast<EnumCategory::Category>(category), EnumProperty::Density,
            unsigned(category));
    }
    return snapshot;
}

} // namespace

TEST(PropUtilViewsTest, SelectorsChooseTheCategory) {
    SnapshotPtr snapshot = positionInEveryCategory();
    // One case type serves all three views: selector is a raw int cast to each view's own enum, so
    // out-of-range values can be tried.
    struct HeatCase {
        int selector;
        EnumCategory::Category category;
    };
    // Selectors 0, 1 and 2 pick Standard, Best and Fast. The out-of-range values 7 and -1 both
    // fall back to Standard.
    for (HeatCase c :
         {HeatCase{0, EnumCategory::HeatHistoryStandard},
          HeatCase{1, EnumCategory::HeatHistoryBest}, HeatCase{2, EnumCategory::HeatHistoryFast},
          HeatCase{7, EnumCategory::HeatHistoryStandard},
          HeatCase{-1, EnumCategory::HeatHistoryStandard}}) {
        PropUtilHeatHistory view(snapshot,
                                 static_cast<PropUtilHeatHistory::HeatHistoryType>(c.selector));
        EXPECT_EQ(view.getCategory(), c.category) << c.selector;
        // Starts at -1, a value no category has, so a getter that reported success without writing
        // would be caught.
        int energy = -1;
        EXPECT_EQ(view.getBaseEnergy(energy), 0u);
        // Base energy equals the category number, so this shows the getter reads from the category
        // that getCategory reports.
        EXPECT_EQ(energy, c.category);
    }
    // Selector 0 picks Lamination1. Both 1 and the out-of-range 5 pick Lamination2.
    for (HeatCase c :
         {HeatCase{0, EnumCategory::Lamination1}, HeatCase{1, EnumCategory::Lamination2},
          HeatCase{5, EnumCategory::Lamination2}}) {
        PropUtilLaminationSide view(snapshot,
                                    static_cast<PropUtilLaminationSide::Cartridge>(c.selector));
        EXPECT_EQ(view.getCategory(), c.category) << c.selector;
        int position = -1;
        EXPECT_EQ(view.getPosition(position), 0u);
        EXPECT_EQ(position, c.category);
    }
    // Selectors 0 to 2 pick tracks 1 to 3, and the out-of-range 9 falls back to Track3.
    for (HeatCase c : {HeatCase{0, EnumCategory::MagneticEncodingTrack1},
                       HeatCase{1, EnumCategory::MagneticEncodingTrack2},
                       HeatCase{2, EnumCategory::MagneticEncodingTrack3},
                       HeatCase{9, EnumCategory::MagneticEncodingTrack3}}) {
        PropUtilMagEncodingTrack view(snapshot,
                                      static_cast<PropUtilMagEncodingTrack::MagTrack>(c.selector));
        EXPECT_EQ(view.getCategory(), c.category) << c.selector;
        unsigned density = 0;
        EXPECT_EQ(view.getBitDensity(density), 0u);
        EXPECT_EQ(density, unsigned(c.category));
    }
}

// The cases show the parse rules: each run of digits becomes one number and any other byte
// separates runs. Signs are dropped, so "-2" gives 2 and "1.5" gives {1, 5}. Leading zeros vanish,
// and values above the int range clamp to 2147483647.
TEST(PropUtilViewsTest, NumberListFromText) {
    struct Case {
        std::string text;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"3, -2,7", {3, 2, 7}},
        {"12abc34", {12, 34}},
        {"1.5", {1, 5}},
        {"", {}},
        {"abc", {}},
        {"  +8 ", {8}},
        {"007", {7}},
        {"3000000000 4", {2147483647, 4}},
        {"99999999999999999999,1", {2147483647, 1}},
        {std::string("5\0"
                     "6",
                     3),
         {5, 6}},
        {"\xff"
         "9\xff",
         {9}},
    };
    for (const Case& c : cases) {
        // The list starts non-empty, so each case checks that the parse replaces it rather than
        // appending, and that empty text leaves an empty list.
        std::vector<int> list = {42, 43};
        PropUtilHeatHistory::getInt32VectorFromString(list, c.text);
        EXPECT_EQ(list, c.list) << c.text;
    }
}

TEST(PropUtilViewsTest, NumberListGettersLeaveListOnFailure) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    // This entry carries the default code "DC". The second entry is stored without a device code.
    add(*snapshot, EnumCategory::HeatHistoryBest, EnumProperty::ThermalHistoryNeighborHistory,
        std::string("1 2 3"));
    add(*snapshot, EnumCategory::HeatHistoryBest, EnumProperty::ThermalHistoryCellColumnHistory,
        std::string("4,5"), nullptr);
    PropUtilHeatHistory view(snapshot, PropUtilHeatHistory::Best);
    std::vector<int> list = {9};
    EXPECT_EQ(view.getNeighborHistory(list), 0u);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    list = {9};
    std::string code;
    // Passing &code makes the getter also read the device code, which is absent. It fails and
    // leaves the list as it was.
    EXPECT_EQ(view.getCellColumnHistory(list, &code), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(list, std::vector<int>{9});
    // Without a code pointer the missing device code does not matter, and the text parses.
    EXPECT_EQ(view.getCellColumnHistory(list), 0u);
    EXPECT_EQ(list, (std::vector<int>{4, 5}));
}

// SplitRibbon is held as the string "true". The bool getter does not parse text, so it reports a
// type cast error and leaves split unchanged.
TEST(PropUtilViewsTest, BoolHeldAsTextIsATypeError) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    add(*snapshot, EnumCategory::DeviceOptions, EnumProperty::SplitRibbon, std::string("true"));
    PropUtilDeviceOptions view(snapshot);
    bool split = false;
    EXPECT_EQ(view.getSplitRibbon(split, nullptr), ERROR_PROP_TYPE_CAST.code);
    EXPECT_FALSE(split);
}

// "photos" in lower case still gives Photos, so this match ignores case. Text matching no value
// gives Unknown with a success code.
TEST(PropUtilViewsTest, SymbolicValuesFromText) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    add(*snapshot, EnumCategory::DeviceOptions, EnumProperty::Printmode, std::string("photos"));
    PropUtilDeviceOptions view(snapshot);
    EnumPropertyValue::PropertyValue mode = EnumPropertyValue::Best;
    EXPECT_EQ(view.getPrintmode(mode), 0u);
    EXPECT_EQ(mode, EnumPropertyValue::Photos);

    // The second add for the same category and property is the one read afterwards, so "Foo"
    // replaces "photos".
    add(*snapshot, EnumCategory::DeviceOptions, EnumProperty::Printmode, std::string("Foo"));
    PropUtilDeviceOptions later(snapshot);
    EXPECT_EQ(later.getPrintmode(mode), 0u);
    EXPECT_EQ(mode, EnumPropertyValue::Unknown);
}

// An absent property returns ERROR_PROP_NOT_FOUND instead of throwing, and leaves both the output
// and the code untouched.
TEST(PropUtilViewsTest, EnumerationGettersReportAbsenceWithoutThrowing) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    PropUtilDeviceOptions view(snapshot);
    EnumRibbonType::RibbonType ribbon = EnumRibbonType::KO;
    std::string code = "old";
    EXPECT_EQ(view.getRibbonType(ribbon, &code), ERROR_PROP_NOT_FOUND.code);
    EXPECT_EQ(ribbon, EnumRibbonType::KO);
    EXPECT_EQ(code, "old");

    // These are added after view was built. The view still sees them because it shares the
    // snapshot pointer rather than reading at construction.
    add(*snapshot, EnumCategory::DeviceOptions, EnumProperty::RibbonType, std::string("ymcko"));
    add(*snapshot, EnumCategory::DeviceOptions, EnumProperty::TransferFilmType,
        std::string("Shiny"));
    EXPECT_EQ(view.getRibbonType(ribbon, &code), 0u);
    EXPECT_EQ(ribbon, EnumRibbonType::YMCKO);
    // "DC" comes from add's default device code.
    EXPECT_EQ(code, "DC");
    EnumTransferFilmType::TransferFilmType film = EnumTransferFilmType::Clear;
    EXPECT_EQ(view.getTransferFilmType(film), 0u);
    // Unmatched text "Shiny" gives Unknown but still reports success.
    EXPECT_EQ(film, EnumTransferFilmType::Unknown);

    // lam is built before Mode is added. Unmatched "Lam3" maps to None here, not to Unknown as the
    // other enumeration getters do.
    PropUtilLaminationSide lam(snapshot, PropUtilLaminationSide::First);
    add(*snapshot, EnumCategory::Lamination1, EnumProperty::Mode, std::string("Lam3"));
    EnumLaminatorMode::LaminatorMode mode = EnumLaminatorMode::Lam1;
    EXPECT_EQ(lam.getLaminatorMode(mode), 0u);
    EXPECT_EQ(mode, EnumLaminatorMode::None);
}

// Unlike the getters above, getLaminatorDevice sets the output to Unknown even when it reports
// ERROR_PROP_NOT_FOUND.
TEST(PropUtilViewsTest, LaminatorDevicePresetsUnknown) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    PropUtilHidden view(snapshot);
    EnumPropertyValue::PropertyValue device = EnumPropertyValue::Best;
    EXPECT_EQ(view.getLaminatorDevice(device), ERROR_PROP_NOT_FOUND.code);
    EXPECT_EQ(device, EnumPropertyValue::Unknown);

    add(*snapshot, EnumCategory::Hidden, EnumProperty::LaminatorDevice, std::string("System"));
    EXPECT_EQ(view.getLaminatorDevice(device), 0u);
    EXPECT_EQ(device, EnumPropertyValue::System);
}

TEST(PropUtilViewsTest, ResinScrambleFlagAndValueAreSeparate) {
    struct Case {
        bool value;
        bool enabled;
    };
    // Each case sets the value and the enabled flag to opposite booleans, so a getter reading the
    // wrong one would fail.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SnapshotPtr snapshot = boost::make_shared<Properties>();
        Prop prop(EnumCategory::DeviceOptions, EnumProperty::ResinScramble);
        prop.setValue(c.value);
        prop.setEnabled(c.enabled);
        snapshot->setProperty(prop); // no device code
        PropUtilDeviceOptions view(snapshot);
        // Outputs start at the opposite of the expected result, so a getter that does not write
        // them fails.
        bool enabled = !c.enabled;
        std::string code = "old";
        EXPECT_EQ(view.getResinScrambleEnabled(enabled, &code), 0u);
        EXPECT_EQ(enabled, c.enabled);
        // Asking for the code here succeeds despite the missing device code, and the code is left
        // as "old". This differs from getCellColumnHistory above.
        EXPECT_EQ(code, "old");
        bool requested = !c.value;
        EXPECT_EQ(view.getResinScrambleRequested(requested, nullptr), 0u);
        EXPECT_EQ(requested, c.value);
    }
    PropUtilDeviceOptions empty(boost::make_shared<Properties>());
    bool enabled = true;
    // An empty snapshot gives ERROR_PROP_NOT_FOUND and keeps the previous output.
    EXPECT_EQ(empty.getResinScrambleEnabled(enabled, nullptr), ERROR_PROP_NOT_FOUND.code);
    EXPECT_TRUE(enabled);
}

TEST(PropUtilViewsTest, PrinterModelWithoutDeviceCode) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    add(*snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel, std::string("CW-300"),
        nullptr);
    PropUtilHidden view(snapshot);
    std::string model;
    std::string code = "old";
    // The model is written even though the call fails: the value is read before the missing device
    // code is found.
    EXPECT_EQ(view.getPrinterModel(model, &code), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(model, "CW-300");
    EXPECT_EQ(code, "old");
    model.clear();
    EXPECT_EQ(view.getPrinterModel(model, nullptr), 0u);
    EXPECT_EQ(model, "CW-300");
}

// Unlike the view getters, which return codes, the base getProperty throws RdfException. The
// message names the missing property.
TEST(PropUtilViewsTest, BaseReadsThrow) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    add(*snapshot, EnumCategory::ImageColor, EnumProperty::Gamma, 3);
    PropUtilImageColor view(snapshot);
    const PropUtilBase& base = view;
    int gamma = 0;
    base.getProperty(EnumProperty::Gamma, gamma, nullptr);
    EXPECT_EQ(gamma, 3);
    try {
        base.getProperty(EnumProperty::Contrast, gamma, nullptr);
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_PROP_NOT_FOUND.code);
        EXPECT_STREQ(e.what(), "Property 'Contrast' not found");
    }
    double asDouble = 0;
    try {
        // Gamma is held as int, and reading it as double throws rather than converting.
        base.getProperty(EnumProperty::Gamma, asDouble, nullptr);
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_PROP_TYPE_CAST.code);
    }
    bool enabled = false;
    // Props start enabled (see PropTest.NewPropIsEmpty), and add never changes the flag.
    base.getPropertyEnabled(EnumProperty::Gamma, enabled);
    EXPECT_TRUE(enabled);
}

// Each view holds shared ownership of the snapshot. After the test's own pointer is reset, both
// views still read Sharpness.
TEST(PropUtilViewsTest, ViewsKeepTheirSnapshotAlive) {
    SnapshotPtr snapshot = boost::make_shared<Properties>();
    add(*snapshot, EnumCategory::ImageColor, EnumProperty::Sharpness, 4);
    PropUtilImageColor first(snapshot);
    PropUtilImageColor second(snapshot);
    EXPECT_EQ(first.getPropertiesPointer(), snapshot);
    snapshot.reset();
    int a = 0;
    int b = 0;
    EXPECT_EQ(first.getSharpness(a), 0u);
    EXPECT_EQ(second.getSharpness(b), 0u);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
}
