// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "PropertiesSetup.h"
#include "RibbonSupport.h"
#include "SnapshotBuilder.h"

namespace {

using C = EnumCategory::Category;
namespace P = EnumProperty;
namespace Color = EnumPanelColor;
namespace Composition = EnumPanelComposition;
namespace Option = EnumPanelOption;

// A null ribbonType leaves DeviceOptions/RibbonType unset, which lets the failure cases test a
// missing ribbon type.
boost::shared_ptr<RibbonSupport> ribbonFor(const char* ribbonType, const char* model = "Media") {
    SnapshotBuilder snapshot(model, fixtureText("media-model.xml"));
    if (ribbonType != nullptr) {
        snapshot.set(C::DeviceOptions, P::RibbonType, ribbonType);
    }
    return RibbonSupport::createRibbonSupport(snapshot);
}

// Starts at firstPanel each time, so repeated walks see every panel.
std::vector<PanelSupport> allPanels(RibbonSupport& ribbon) {
    std::vector<PanelSupport> panels;
    for (ribbon.firstPanel(); !ribbon.isPanelDone(); ribbon.nextPanel()) {
        panels.push_back(ribbon.getCurrentPanel());
    }
    return panels;
}

std::vector<Option::PanelOption> optionsOf(const PanelSupport& panel) {
    std::vector<Option::PanelOption> options;
    for (unsigned long i = 0; i < panel.getOptionCount(); ++i) {
        options.push_back(panel.getOption(i));
    }
    return options;
}

} // namespace

// The ribbon lookup ignores case, and getName returns the spelling found in the document.
// getDeviceId returns the raw text and also parses it into id.
TEST(RibbonSupportTest, RibbonNameMatchesIgnoringCaseFirstMatchWins) {
    for (const char* name : {"YMCKO", "ymcko", "yMcKo"}) {
        boost::shared_ptr<RibbonSupport> ribbon = ribbonFor(name);
        EXPECT_EQ(ribbon->getName(), "YMCKO") << name;
        int id = 0;
        EXPECT_EQ(ribbon->getDeviceId(id), "7");
        EXPECT_EQ(id, 7);
    }
}

TEST(RibbonSupportTest, RibbonAttributes) {
    boost::shared_ptr<RibbonSupport> ribbon = ribbonFor("YMCKO");
    EXPECT_EQ(ribbon->getDeviceId(), "7");
    EXPECT_EQ(ribbon->getPartNumber(), "RB-1");
    EXPECT_EQ(ribbon->getOEMPartNumber(), "OV-2");
    EXPECT_EQ(ribbon->getGrade(), "tambrel");

    // A ribbon with none of the optional attributes gives empty strings. An empty device id sets
    // id to 0, overwriting the 5 it held.
    boost::shared_ptr<RibbonSupport> bare = ribbonFor("bare");
    EXPECT_EQ(bare->getName(), "Bare");
    EXPECT_EQ(bare->getPartNumber(), "");
    EXPECT_EQ(bare->getOEMPartNumber(), "");
    EXPECT_EQ(bare->getGrade(), "");
    int id = 5;
    EXPECT_EQ(bare->getDeviceId(id), "");
    EXPECT_EQ(id, 0);

    int koId = 0;
    // Parsing stops at the first non-digit, so "-3x" gives -3 while the text stays "-3x".
    EXPECT_EQ(ribbonFor("KO")->getDeviceId(koId), "-3x");
    EXPECT_EQ(koId, -3);
}

// Raw texts are mapped to enums. Text that maps to no enum value becomes Unknown, so the magenta
// panel's one option reads as Unknown, and "12abc" parses to 12. A panel with empty texts gives
// Unknown, 0, 0.0 and no options.
TEST(RibbonSupportTest, PanelsInRibbonOrderInTheDriversVocabulary) {
    struct Expected {
        Color::PanelColor color;
        Composition::PanelComposition composition;
        int deviceId;
        double length;
        std::vector<Option::PanelOption> options;
    };
    const std::vector<Expected> expected = {
        {Color::Yellow, Composition::DyeSub, 1, 1.2, {Option::Split, Option::Half}},
        {Color::Magenta, Composition::DyeSub, 12, 2.4, {Option::Unknown}},
        {Color::Unknown, Composition::ResinScramble, 0, 0.0, {}},
        {Color::Unknown, Composition::Unknown, 0, 0.0, {}},
    };
    boost::shared_ptr<RibbonSupport> ribbon = ribbonFor("YMCKO");
    // Twice: the walk starts again at firstPanel.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<PanelSupport> panels = allPanels(*ribbon);
        ASSERT_EQ(panels.size(), expected.size());
        for (size_t i = 0; i < panels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panels[i].getColor(), expected[i].color);
            EXPECT_EQ(panels[i].getComposition(), expected[i].composition);
            EXPECT_EQ(panels[i].getDeviceId(), expected[i].deviceId);
            EXPECT_EQ(panels[i].getPanelLength(), expected[i].length);
            EXPECT_EQ(optionsOf(panels[i]), expected[i].options);
        }
    }
}

// The factory leaves the ribbon on its first panel, so the getters work without calling
// firstPanel.
TEST(RibbonSupportTest, TheFactoryStandsOnTheFirstPanel) {
    boost::shared_ptr<RibbonSupport> ribbon = ribbonFor("KO");
    ASSERT_FALSE(ribbon->isPanelDone());
    EXPECT_EQ(ribbon->getPanelColor(), "Black");
    EXPECT_EQ(ribbon->getPanelComposition(), "Resin");
    EXPECT_EQ(ribbon->getCurrentPanel().getDeviceId(), INT_MIN);
    ribbon->nextPanel();
    EXPECT_EQ(ribbon->getPanelDeviceId(), "5");
    ribbon->nextPanel();
    EXPECT_TRUE(ribbon->isPanelDone());

    // A ribbon without panels is done at once.
    EXPECT_TRUE(ribbonFor("Bare")->isPanelDone());
}

// The raw getters return the document text unchanged, with its case kept. An empty panel gives
// empty strings and a length of 0.0.
TEST(RibbonSupportTest, RawPanelTexts) {
    boost::shared_ptr<RibbonSupport> ribbon = ribbonFor("YMCKO");
    ribbon->nextPanel();
    EXPECT_EQ(ribbon->getPanelColor(), "magenta");
    EXPECT_EQ(ribbon->getPanelComposition(), "dyesub");
    EXPECT_EQ(ribbon->getPanelDeviceId(), "12abc");
    EXPECT_EQ(ribbon->getPanelLength(), 2.4);
    ribbon->nextPanel();
    ribbon->nextPanel();
    EXPECT_EQ(ribbon->getPanelColor(), "");
    EXPECT_EQ(ribbon->getPanelComposition(), "");
    EXPECT_EQ(ribbon->getPanelDeviceId(), "");
    EXPECT_EQ(ribbon->getPanelLength(), 0.0);
}

// getPanelOptions appends to the vector it is given and does not clear it first.
TEST(RibbonSupportTest, PanelOptionsAreAppended) {
    boost::shared_ptr<RibbonSupport> ribbon = ribbonFor("YMCKO");
    std::vector<std::string> options = {"a", "b"};
    ribbon->getPanelOptions(options);
    EXPECT_EQ(options, (std::vector<std::string>{"a", "b", "Split", "Half"}));
}

TEST(RibbonSupportTest, FailuresCarryTheirCodeAndText) {
    struct Case {
        const char* model;
        const char* ribbon; // null: no DeviceOptions/RibbonType
        uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"Media", "YMCKOK", 0xE2000006u, "Ribbon 'YMCKOK' not found in initialization string"},
        {"Media", nullptr, 0xE2000006u, "Ribbon '%s' not found in initialization string"},
        {"Bare", "YMCKO", 0xE2000006u, "Ribbon 'YMCKO' not found in initialization string"},
        {"Nobody", "YMCKO", 0xE2000003u, "Printer not found in initialization string"},
    };
    for (const Case& c : cases) {
        // catchRdfError reports whether an RdfException was thrown, along with its code and
        // message.
        CaughtError e = catchRdfError([&] { ribbonFor(c.ribbon, c.model); });
        EXPECT_TRUE(e.thrown) << c.model;
        EXPECT_EQ(e.code, c.code) << c.model;
        EXPECT_EQ(e.message, c.message);
    }
    SnapshotBuilder numeric("Media", fixtureText("media-model.xml"));
    // A RibbonType held as a number instead of text fails with the type-cast code.
    numeric.set(C::DeviceOptions, P::RibbonType, 3);
    EXPECT_EQ(catchRdfError([&] { RibbonSupport::createRibbonSupport(numeric); }).code,
              ERROR_PROP_TYPE_CAST.code);
}

// With an empty document, the factory still returns an object, but it has no panels.
TEST(RibbonSupportTest, WithoutDocumentTheReaderStaysUnset) {
    SnapshotBuilder snapshot("Media", "");
    snapshot.set(C::DeviceOptions, P::RibbonType, "YMCKO");
    boost::shared_ptr<RibbonSupport> ribbon = RibbonSupport::createRibbonSupport(snapshot);
    ASSERT_TRUE(ribbon);
    EXPECT_TRUE(ribbon->isPanelDone());
}

// createRibbonSupport also works on a snapshot made by PropertiesSetup from the sample models.
TEST(RibbonSupportTest, ReadsTheSampleModelsThroughPropertiesSetup) {
    PropertiesSetup setup("Ostravine CP40", sampleModelsText());
    boost::shared_ptr<RibbonSupport> ribbon =
        RibbonSupport::createRibbonSupport(setup.createProperties());
    EXPECT_EQ(ribbon->getName(), "YMCKO");
    std::vector<PanelSupport> panels = allPanels(*ribbon);
    ASSERT_EQ(panels.size(), 5u);
    EXPECT_EQ(panels[0].getColor(), Color::Yellow);
    EXPECT_EQ(panels[3].getComposition(), Composition::Resin);
    EXPECT_EQ(panels[4].getComposition(), Composition::Overlay);
}
