// SPDX-License-Identifier: Apache-2.0
#include "PropertiesSetup.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "ParseXmlProperties.h"
#include "RdfException.h"
#include "StderrCapture.h"

namespace {

using Snapshot = boost::shared_ptr<Properties>;

// A category/property pair, so that a snapshot's order can be compared as a whole vector with
// EXPECT_EQ; two entries are equal only when both fields match.
struct Entry {
    EnumCategory::Category category;
    EnumProperty::Property property;
    bool operator==(const Entry& o) const {
        return category == o.category && property == o.property;
    }
};

// Walks the snapshot from firstProp until isPropDone and keeps one pair per property, in iteration
// order. Because it calls firstProp first, the result does not depend on where an earlier walk
// left the cursor.
std::vector<Entry> entriesOf(const Snapshot& snapshot) {
    std::vector<Entry> entries;
    for (snapshot->firstProp(); !snapshot->isPropDone(); snapshot->nextProp()) {
        Prop prop = snapshot->currentProp();
        entries.push_back({prop.getCategoryEnum(), prop.getPropertyEnum()});
    }
    return entries;
}

// Starts from a value-initialised T (0, false or empty) and fills it through getValue. A missing
// pair throws from getProperty, as the not-found tests show, so callers never see a default value
// for an absent entry.
template <class T>
T valueOf(const Snapshot& snapshot, EnumCategory::Category c, EnumProperty::Property p) {
    T value{};
    snapshot->getProperty(c, p).getValue(value);
    return value;
}

std::string textOf(const Snapshot& s, EnumCategory::Category c, EnumProperty::Property p) {
    return valueOf<std::string>(s, c, p);
}

// Returns the RdfException error code, or 0 when the action does not throw. When message is given,
// it also receives what(). Exceptions of any other type are not caught and fail the test.
uint32_t codeOf(const std::function<void()>& action, std::string* message = nullptr) {
    try {
        action();
    } catch (const RdfException& e) {
        if (message != nullptr) {
            *message = e.what();
        }
        return e.getErrorCode();
    }
    return 0;
}

// Google Test builds a new fixture for each test, so every test starts from the unchanged plain
// document under the model name "Plain".
class PlainSetup : public ::testing::Test {
protected:
    PropertiesSetup setup{"Plain", fixtureText("model-plain.xml")};
};

} // namespace

// The first four entries keep the document's order. The six entries the setup adds follow them:
// PrinterModel, then Algebraic and the four media entries.
TEST_F(PlainSetup, SnapshotHoldsTheDocumentThenTheSixAddedEntries) {
    Snapshot snapshot = setup.createProperties();
    using C = EnumCategory::Category;
    namespace P = EnumProperty;
    std::vector<Entry> expected = {
        {C::DeviceOptions, P::DualSided},   {C::DeviceOptions, P::RibbonType},
        {C::ImageTransfer, P::Temperature}, {C::ImagePosition, P::Vertical},
        {C::Hidden, P::PrinterModel},       {C::MediaSupport, P::Algebraic},
        {C::MediaSupport, P::Card},         {C::MediaSupport, P::Ribbon},
        {C::MediaSupport, P::Film},         {C::MediaSupport, P::Laminate},
    };
    EXPECT_EQ(entriesOf(snapshot), expected);

    EXPECT_EQ(valueOf<bool>(snapshot, C::DeviceOptions, P::DualSided), true);
    EXPECT_EQ(textOf(snapshot, C::DeviceOptions, P::RibbonType), "YMCKO");
    EXPECT_DOUBLE_EQ(valueOf<double>(snapshot, C::ImageTransfer, P::Temperature), 175.0);
    EXPECT_EQ(valueOf<int>(snapshot, C::ImagePosition, P::Vertical), -3);
    // PrinterModel holds the model name given to the constructor, not a value read from the
    // document.
    EXPECT_EQ(textOf(snapshot, C::Hidden, P::PrinterModel), "Plain");

    // An entry read from the document keeps its device code and flags. An added entry, as the
    // check below shows, has no device code.
    Prop ribbon = snapshot->getProperty(C::DeviceOptions, P::RibbonType);
    std::string code;
    ribbon.getDeviceCode(code);
    EXPECT_EQ(code, "DO01");
    EXPECT_TRUE(ribbon.isEnabled());
    EXPECT_FALSE(ribbon.isPageProperty());

    Prop model = snapshot->getProperty(C::Hidden, P::PrinterModel);
    EXPECT_THROW(model.getDeviceCode(code), RdfException); // added entries carry no device code
    EXPECT_TRUE(model.isEnabled());
    EXPECT_FALSE(model.isPageProperty());

    // Algebraic holds the whole document text, including the other models, and each media entry
    // holds that same text.
    std::string text = textOf(snapshot, C::MediaSupport, P::Algebraic);
    EXPECT_NE(text.find("<model name=\"Other\"/>"), std::string::npos) << "every model";
    for (P::Property media : {P::Card, P::Ribbon, P::Film, P::Laminate}) {
        EXPECT_EQ(textOf(snapshot, C::MediaSupport, media), text);
    }
}

TEST_F(PlainSetup, SetPropertyWritesTheRenderedValue) {
    Prop temperature = setup.getProperty(EnumCategory::ImageTransfer, EnumProperty::Temperature);
    // Changing the copy from getProperty does not touch the setup until setProperty is called.
    // That is why "before" still sees the document value.
    temperature.setValue(1.5);
    Snapshot before = setup.createProperties();
    setup.setProperty(temperature);

    // A Prop built from scratch carries its own device code, but the snapshot below still shows
    // the document's DO03. Only the value is written back.
    Prop dual(EnumCategory::DeviceOptions, EnumProperty::DualSided);
    dual.setValue(false);
    dual.setDeviceCode("ignored");
    setup.setProperty(dual);

    Snapshot after = setup.createProperties();
    EXPECT_DOUBLE_EQ(valueOf<double>(after, EnumCategory::ImageTransfer, EnumProperty::Temperature),
                     1.5);
    EXPECT_FALSE(valueOf<bool>(after, EnumCategory::DeviceOptions, EnumProperty::DualSided));
    std::string code;
    after->getProperty(EnumCategory::DeviceOptions, EnumProperty::DualSided).getDeviceCode(code);
    EXPECT_EQ(code, "DO03");

    std::string text = textOf(after, EnumCategory::MediaSupport, EnumProperty::Card);
    // A double is written with six decimals, so 1.5 appears as 1.500000 in the saved text.
    EXPECT_NE(text.find(">1.500000</value>"), std::string::npos) << text;
    // The bool is written as "false", and the element keeps the device code and type attribute it
    // had in the document.
    EXPECT_NE(text.find("<value device_code=\"DO03\" type=\"xs_bool\">false</value>"),
              std::string::npos);
    // The earlier snapshot keeps what it had.
    EXPECT_DOUBLE_EQ(
        valueOf<double>(before, EnumCategory::ImageTransfer, EnumProperty::Temperature), 175.0);
    // A snapshot holds its own copy of the text, so a later setProperty does not reach it.
    EXPECT_EQ(textOf(before, EnumCategory::MediaSupport, EnumProperty::Card).find("1.500000"),
              std::string::npos);

    // A second setup made from the saved text reads what the first one set.
    PropertiesSetup reloaded("Plain", text);
    // The media text is the full document, so it can seed a new setup for the same model.
    Prop read = reloaded.getProperty(EnumCategory::ImageTransfer, EnumProperty::Temperature);
    double value = 0;
    read.getValue(value);
    EXPECT_DOUBLE_EQ(value, 1.5);
}

// getProperty and setProperty both throw the same code and message for a pair the document lacks.
TEST_F(PlainSetup, MissingPropertyIsNotFoundAndChangesNothing) {
    std::string message;
    EXPECT_EQ(codeOf([&] { setup.getProperty(EnumCategory::Hidden, EnumProperty::ResolutionX); },
                     &message),
              0xE2000001u);
    EXPECT_EQ(message, "Property 'ResolutionX' not found");

    std::string before =
        textOf(setup.createProperties(), EnumCategory::MediaSupport, EnumProperty::Card);
    Prop absent(EnumCategory::Hidden, EnumProperty::ResolutionX);
    absent.setValue(600u);
    EXPECT_EQ(codeOf([&] { setup.setProperty(absent); }, &message), 0xE2000001u);
    EXPECT_EQ(message, "Property 'ResolutionX' not found");
    // The failed setProperty leaves the saved document text unchanged.
    EXPECT_EQ(textOf(setup.createProperties(), EnumCategory::MediaSupport, EnumProperty::Card),
              before);
}

// The page fixture replaces Vertical in its place, with 12 instead of -3, and appends Horizontal
// at the end. It leaves RibbonType alone.
TEST_F(PlainSetup, PagePropertiesOverlayOnlyPageLevelProps) {
    setup.setPageProperties(fixtureText("page-properties.xml"));
    Snapshot snapshot = setup.createProperties();
    EXPECT_EQ(valueOf<int>(snapshot, EnumCategory::ImagePosition, EnumProperty::Vertical), 12);
    EXPECT_EQ(textOf(snapshot, EnumCategory::DeviceOptions, EnumProperty::RibbonType), "YMCKO");
    std::vector<Entry> entries = entriesOf(snapshot);
    // 11 entries: the plain snapshot's 10 plus the appended Horizontal at index 10.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_TRUE(entries[3] == (Entry{EnumCategory::ImagePosition, EnumProperty::Vertical}));
    EXPECT_TRUE(entries[10] == (Entry{EnumCategory::ImagePosition, EnumProperty::Horizontal}));

    // Empty page text removes the overlay, and the count returns to 10.
    setup.setPageProperties("");
    EXPECT_EQ(entriesOf(setup.createProperties()).size(), 10u);
}

// setPageProperties accepts any text. The failure only surfaces at createProperties, with one code
// for another model's text and a different code for text that cannot be parsed.
TEST_F(PlainSetup, PageTextOfAnotherModelOrUnloadableFails) {
    setup.setPageProperties(fixtureText("model-names.xml"));
    EXPECT_EQ(codeOf([&] { setup.createProperties(); }), 0xE2000003u);
    setup.setPageProperties("<printer");
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(codeOf([&] { setup.createProperties(); }), 0xE2000004u);
    // The unparsable case is also logged to stderr with this prefix.
    EXPECT_NE(capture.text().find("CRIT: Exception: "), std::string::npos);
}

TEST(PropertiesSetup, RepeatedPairAndFixedNamesFollowTheirRules) {
    PropertiesSetup setup("Edge", fixtureText("model-props.xml"));
    Snapshot snapshot = setup.createProperties();
    std::vector<Entry> entries = entriesOf(snapshot);
    // Hidden/ResolutionX twice in the document: one entry, first place, last value.
    EXPECT_TRUE(entries[1] == (Entry{EnumCategory::Hidden, EnumProperty::ResolutionX}));
    EXPECT_EQ(valueOf<unsigned>(snapshot, EnumCategory::Hidden, EnumProperty::ResolutionX), 600u);
    // The setup's own getProperty reads the first occurrence in the document, 300, while the
    // snapshot holds the last one, 600.
    EXPECT_EQ(setup.getProperty(EnumCategory::Hidden, EnumProperty::ResolutionX).getValue(), "300");
    // The document's own PrinterModel and MediaSupport/Film are overwritten in place.
    EXPECT_TRUE(entries[0] == (Entry{EnumCategory::Hidden, EnumProperty::PrinterModel}));
    EXPECT_EQ(textOf(snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel), "Edge");
    // Film is overwritten with the document text, the same text Ribbon holds.
    EXPECT_EQ(textOf(snapshot, EnumCategory::MediaSupport, EnumProperty::Film),
              textOf(snapshot, EnumCategory::MediaSupport, EnumProperty::Ribbon));
    // A value without a type stays text; text keeps its spaces.
    EXPECT_EQ(textOf(snapshot, EnumCategory::ImageColor, EnumProperty::Gamma), "7");
    EXPECT_EQ(textOf(snapshot, EnumCategory::ImageColor, EnumProperty::Sharpness), " 5 ");
    EXPECT_EQ(textOf(snapshot, EnumCategory::Hidden, EnumProperty::LaminatorDevice), "Solvane");

    // setProperty writes to the occurrence that getProperty reads, so reading back gives the new
    // 1200.
    Prop resolution = setup.getProperty(EnumCategory::Hidden, EnumProperty::ResolutionX);
    resolution.setValue(1200u);
    setup.setProperty(resolution);
    EXPECT_EQ(setup.getProperty(EnumCategory::Hidden, EnumProperty::ResolutionX).getValue(),
              "1200");
}

// Unlike page text, a bad model name or a truncated document fails in the constructor itself, with
// the same two codes that createProperties gives for page text.
TEST(PropertiesSetup, ConstructionFailuresPassThrough) {
    EXPECT_EQ(codeOf([] { PropertiesSetup("Nobody", fixtureText("model-plain.xml")); }),
              0xE2000003u);
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(codeOf([] { PropertiesSetup("Plain", fixtureText("model-truncated.xml")); }),
              0xE2000004u);
    capture.stop();
}

TEST(PropertiesSetup, GapsGiveSmallSnapshotsOrNotFound) {
    std::string gaps = fixtureText("model-gaps.xml");
    // A model with no properties still gets the six added entries, so its snapshot has exactly
    // six.
    EXPECT_EQ(entriesOf(PropertiesSetup("NoProperties", gaps).createProperties()).size(), 6u);
    EXPECT_EQ(entriesOf(PropertiesSetup("EmptyCategories", gaps).createProperties()).size(), 8u);
    // A property without a value fails when the snapshot is made, with the code the
    // missing-property test also gets.
    EXPECT_EQ(codeOf([&] { PropertiesSetup("NoValue", gaps).createProperties(); }), 0xE2000001u);
}

// Each string has one escaped byte. setProperty must reject it with the general error code and
// leave the stored value as it was.
TEST_F(PlainSetup, SettingTextTheDocumentCannotHoldFailsAndKeepsTheDocument) {
    Prop ribbon = setup.getProperty(EnumCategory::DeviceOptions, EnumProperty::RibbonType);
    std::string before;
    ribbon.getValue(before);
    for (const char* text : {"YMC\x01KO", "M\xFCller"}) {
        ribbon.setValue(std::string(text));
        try {
            setup.setProperty(ribbon);
            // ADD_FAILURE records the failure but lets the loop go on, so both strings are
            // checked.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::exception& e) {
            EXPECT_EQ(RdfException::getErrorCode(e), ERROR_GENERAL.code) << text;
        }
        Snapshot after = setup.createProperties();
        EXPECT_EQ(textOf(after, EnumCategory::DeviceOptions, EnumProperty::RibbonType), before);
    }
}

namespace {

// Every entry of a snapshot as category, property and value text, in order.
std::vector<std::string> renderedEntries(const Snapshot& snapshot) {
    std::vector<std::string> rendered;
    for (snapshot->firstProp(); !snapshot->isPropDone(); snapshot->nextProp()) {
        Prop prop = snapshot->currentProp();
        // The numeric enum values are enough here, since only two setups' outputs are compared
        // with each other.
        rendered.push_back(std::to_string(prop.getCategoryEnum()) + "/" +
                           std::to_string(prop.getPropertyEnum()) + "=" + prop.getValue());
    }
    return rendered;
}

// Starts from the setup's current Prop, so the device code and flags from the document are kept,
// and only the value text changes.
void setText(PropertiesSetup& setup, EnumCategory::Category c, EnumProperty::Property p,
             const std::string& text) {
    Prop prop = setup.getProperty(c, p);
    prop.setValue(text, nullptr);
    setup.setProperty(prop);
}

} // namespace

TEST(PropertiesSetup, ALongLivedSetupSnapshotsWhatAFreshOneDoes) {
    // One setup takes a snapshot after every step; a fresh setup replays the steps up to there.
    const std::string models = sampleModelsText();
    struct Step {
        EnumCategory::Category category;
        EnumProperty::Property property;
        const char* text;
        const char* page;
    };
    // Thickness goes back to 30 and Size to CR80 in later steps, so a long-lived setup must give
    // the same result after a value returns to an earlier one.
    const Step steps[] = {
        {EnumCategory::Card, EnumProperty::Thickness, "30", nullptr}, // the text it holds
        {EnumCategory::Card, EnumProperty::Thickness, "31", nullptr},
        {EnumCategory::Card, EnumProperty::Size, "CR79", "page-properties.xml"},
        {EnumCategory::Card, EnumProperty::Thickness, "30", nullptr},
        {EnumCategory::Card, EnumProperty::Size, "CR80", "page-properties.xml"},
    };
    PropertiesSetup longLived("Ostravine CP40", models);
    // A snapshot is taken before any step, so any state createProperties keeps between calls is
    // exercised.
    longLived.createProperties();
    for (size_t n = 0; n < sizeof(steps) / sizeof(steps[0]); ++n) {
        std::string page;
        if (steps[n].page != nullptr) {
            page = fixtureText(steps[n].page);
            // The page fixture names the model "Plain". The quoted name is 7 characters including
            // its quotes, and it is replaced so that the page text matches the sample model;
            // otherwise createProperties would fail as it does for another model's text.
            page.replace(page.find("\"Plain\""), 7, "\"Ostravine CP40\"");
        }
        setText(longLived, steps[n].category, steps[n].property, steps[n].text);
        // Steps without a page pass an empty string, which clears any earlier overlay, so both
        // setups have the same page state.
        longLived.setPageProperties(page);
        PropertiesSetup fresh("Ostravine CP40", models);
        // The fresh setup replays steps 0 through n; for n = 2 that is three setText calls.
        for (size_t k = 0; k <= n; ++k) {
            setText(fresh, steps[k].category, steps[k].property, steps[k].text);
        }
        fresh.setPageProperties(page);
        EXPECT_EQ(renderedEntries(longLived.createProperties()),
                  renderedEntries(fresh.createProperties()))
            << "after step " << n;
    }
}
