// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "CardSupport.h"
#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "PropertiesSetup.h"
#include "SnapshotBuilder.h"

namespace {

using C = EnumCategory::Category;
namespace P = EnumProperty;

// Loaded on the first call and kept in a function-local static, so every test and snapshot shares
// one copy of the text.
const std::string& mediaText() {
    static const std::string text = fixtureText("media-model.xml");
    return text;
}

// Returned by value so a test can add settings before creating CardSupport; a null size leaves
// Card/Size unset.
SnapshotBuilder cardSnapshot(const char* size, const char* model = "Media") {
    SnapshotBuilder snapshot(model, mediaText());
    if (size != nullptr) {
        snapshot.set(C::Card, P::Size, size);
    }
    return snapshot;
}

} // namespace

// Dots are microns × dpi / 25400 with the remainder dropped. For example, 85600 at 300 gives
// 25680000 / 25400 = 1011.02, so 1011, and 54000 at 300 gives 637.8, so 637, not 638. An empty
// model and text are enough here because the conversion reads no settings.
TEST(CardSupportTest, MicronsToDeviceUnitsDropsTheFraction) {
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(SnapshotBuilder("", ""));
    struct Case {
        unsigned microns, dpi, dots;
    };
    // 25399 µm at 1 dpi is just under an inch, so 0 dots. The last two cases multiply to
    // 4294967295, the largest product that fits in 32 bits, and give 169093.
    for (Case c : {Case{85600, 300, 1011}, Case{54000, 300, 637}, Case{85600, 600, 2022},
                   Case{25400, 300, 300}, Case{25399, 1, 0}, Case{0, 600, 0},
                   Case{4294967295u, 1, 169093}, Case{1, 4294967295u, 169093}}) {
        EXPECT_EQ(card->micronsToDeviceUnits(c.microns, c.dpi), c.dots)
            << c.microns << " at " << c.dpi;
    }
}

// With 85600 µm, 50175 dpi makes 4294980000, which is past 4294967295. The call then throws the
// invalid-argument error instead of giving a wrapped result.
TEST(CardSupportTest, ProductBeyond32BitsIsRefused) {
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(SnapshotBuilder("", ""));
    for (unsigned dpi : {50175u, 60000u, 4294967295u}) {
        CaughtError e = catchRdfError([&] { card->micronsToDeviceUnits(85600, dpi); });
        EXPECT_TRUE(e.thrown) << dpi;
        EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
    }
    // The largest product that still fits.
    EXPECT_EQ(card->micronsToDeviceUnits(85600, 50174), 169090u);
}

// Length, top and bottom follow ResolutionY, while width, left and right follow ResolutionX. A
// missing resolution counts as 300, as the rows with 0 show. For example, at x 600 the width is
// 54000 × 600 / 25400 = 1275.6, so 1275, and the left edge is 500 × 600 / 25400 = 11.8, so 11.
TEST(CardSupportTest, DeviceMeasuresUseTheResolutionOfTheirDirection) {
    struct Case {
        unsigned x, y; // 0: property absent
        unsigned length, width, left, top, right, bottom;
    };
    const Case cases[] = {
        {0, 0, 1011, 637, 5, 7, 631, 1005},         {300, 300, 1011, 637, 5, 7, 631, 1005},
        {600, 300, 1011, 1275, 11, 7, 1263, 1005},  {300, 600, 2022, 637, 5, 14, 631, 2010},
        {600, 600, 2022, 1275, 11, 14, 1263, 2010}, {0, 600, 2022, 637, 5, 14, 631, 2010},
    };
    for (const Case& c : cases) {
        SnapshotBuilder snapshot = cardSnapshot("CR80");
        // Zero means the property is left out of the snapshot, not set to 0.
        if (c.x) {
            snapshot.set(C::Hidden, P::ResolutionX, c.x);
        }
        if (c.y) {
            snapshot.set(C::Hidden, P::ResolutionY, c.y);
        }
        boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(snapshot);
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        EXPECT_EQ(card->getDevicePageLength(), c.length);
        EXPECT_EQ(card->getDevicePageWidth(), c.width);
        EXPECT_EQ(card->getDeviceImageAreaLeft(), c.left);
        EXPECT_EQ(card->getDeviceImageAreaTop(), c.top);
        EXPECT_EQ(card->getDeviceImageAreaRight(), c.right);
        EXPECT_EQ(card->getDeviceImageAreaBottom(), c.bottom);
    }
}

// These are the raw CR80 measures, read without any resolution applied.
TEST(CardSupportTest, MeasuresInMicrometres) {
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(cardSnapshot("CR80"));
    EXPECT_EQ(card->getPageLength(), 85600u);
    EXPECT_EQ(card->getPageWidth(), 54000u);
    EXPECT_EQ(card->getImageAreaLeft(), 500u);
    EXPECT_EQ(card->getImageAreaTop(), 600u);
    EXPECT_EQ(card->getImageAreaRight(), 53500u);
    EXPECT_EQ(card->getImageAreaBottom(), 85100u);
}

TEST(CardSupportTest, SizeNameMatchesIgnoringCaseFirstMatchWins) {
    struct Case {
        const char* model;
        const char* size;
        unsigned pageLength;
    };
    // The first CR80 stands before the card elements and its areas in reverse order; a second
    // size of the same name follows them. The model name counts exactly.
    for (Case c :
         {Case{"Media", "CR80", 85600}, Case{"Media", "cr80", 85600}, Case{"Media", "Cr80", 85600},
          Case{"Media", "WIDE", 4294967295u}, Case{"media", "CR80", 2}}) {
        // "media" is a separate model in the text, with a CR80 whose length is 2, while "MEDIA" in
        // the failure cases finds no printer at all. "WIDE" finds the size named Wide.
        boost::shared_ptr<CardSupport> card =
            CardSupport::createCardSupport(cardSnapshot(c.size, c.model));
        EXPECT_EQ(card->getPageLength(), c.pageLength) << c.model << " " << c.size;
    }
}

TEST(CardSupportTest, FailuresCarryTheirCodeAndText) {
    struct Case {
        const char* model;
        const char* size; // null: no Card/Size in the snapshot
        uint32_t code;
        const char* message;
    };
    // The cases are: an unknown size; a leading space, which is not trimmed; no size, whose
    // message keeps its '%s'; "Bare", a model without the size; and model names that differ in
    // case or are empty, which find no printer.
    const Case cases[] = {
        {"Media", "A4", 0xE2000002u, "Page size 'A4' not found in initialization string"},
        {"Media", " CR80", 0xE2000002u, "Page size ' CR80' not found in initialization string"},
        {"Media", nullptr, 0xE2000002u, "Page size '%s' not found in initialization string"},
        {"Bare", "CR80", 0xE2000002u, "Page size 'CR80' not found in initialization string"},
        {"MEDIA", "CR80", 0xE2000003u, "Printer not found in initialization string"},
        {"", "CR80", 0xE2000003u, "Printer not found in initialization string"},
    };
    for (const Case& c : cases) {
        CaughtError e =
            catchRdfError([&] { CardSupport::createCardSupport(cardSnapshot(c.size, c.model)); });
        EXPECT_TRUE(e.thrown) << c.model;
        EXPECT_EQ(e.code, c.code) << c.model;
        EXPECT_EQ(e.message, c.message);
    }
}

// Text cut off inside an element cannot be parsed, so creation throws the parser-init error and
// the log carries the SAX error.
TEST(CardSupportTest, UnloadableTextFailsWithParserInit) {
    SnapshotBuilder snapshot("Media", "<printer><model name=\"Media\"");
    snapshot.set(C::Card, P::Size, "CR80");
    CaughtError e = catchRdfError([&] { CardSupport::createCardSupport(snapshot); });
    EXPECT_EQ(e.code, ERROR_PROP_PARSER_INIT.code);
    EXPECT_NE(e.log.find("Exception: Xerces SAX error while loading: "), std::string::npos);
}

// NoAreas is found at creation. The missing page_area or imageable_area shows only when a measure
// is read, as the card-size error carrying the page-size message, with the log naming the missing
// part.
TEST(CardSupportTest, MissingAreasFailWithTheCardSizeError) {
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(cardSnapshot("NoAreas"));
    CaughtError page = catchRdfError([&] { card->getPageLength(); });
    EXPECT_EQ(page.code, ERROR_PROP_CARD_SIZE_NOT_FOUND.code);
    EXPECT_EQ(page.message, "Page size 'NoAreas' not found in initialization string");
    EXPECT_NE(page.log.find("CRIT: Card size 'NoAreas' has no page_area"), std::string::npos);
    CaughtError area = catchRdfError([&] { card->getDeviceImageAreaBottom(); });
    EXPECT_EQ(area.code, ERROR_PROP_CARD_SIZE_NOT_FOUND.code);
    EXPECT_NE(area.log.find("has no imageable_area"), std::string::npos);
}

// Wide's page length is 4294967295 µm, which times 300 passes 32 bits, so only the device
// conversion throws. Its left edge still converts, to 0 dots.
TEST(CardSupportTest, MeasureTooLargeForTheResolutionIsRefused) {
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(cardSnapshot("Wide"));
    EXPECT_EQ(card->getPageLength(), 4294967295u);
    CaughtError e = catchRdfError([&] { card->getDevicePageLength(); });
    EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
    EXPECT_EQ(card->getDeviceImageAreaLeft(), 0u);
}

// set keeps the C++ type it is given. A signed 300 for ResolutionY (the unsigned form works
// above), an unsigned 80 for Size and a double for PrinterModel each differ from the type read, so
// creation throws the type-cast error.
TEST(CardSupportTest, SettingsOfTheWrongTypeFailWithTypeCast) {
    SnapshotBuilder signedResolution = cardSnapshot("CR80");
    signedResolution.set(C::Hidden, P::ResolutionY, 300);
    SnapshotBuilder numericSize = cardSnapshot(nullptr);
    numericSize.set(C::Card, P::Size, 80u);
    SnapshotBuilder numericModel("", mediaText());
    numericModel.set(C::Hidden, P::PrinterModel, 1.0);
    for (const SnapshotBuilder* snapshot : {&signedResolution, &numericSize, &numericModel}) {
        CaughtError e = catchRdfError([&] { CardSupport::createCardSupport(*snapshot); });
        EXPECT_EQ(e.code, ERROR_PROP_TYPE_CAST.code);
    }
}

// With empty text, creation returns an object, and the first measure read throws the card-size
// error.
TEST(CardSupportTest, WithoutDocumentTheReaderStaysUnset) {
    SnapshotBuilder snapshot("Media", "");
    snapshot.set(C::Card, P::Size, "CR80");
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(snapshot);
    ASSERT_TRUE(card);
    CaughtError e = catchRdfError([&] { card->getPageWidth(); });
    EXPECT_EQ(e.code, ERROR_PROP_CARD_SIZE_NOT_FOUND.code);
}

// Through PropertiesSetup the sample models give 1011 × 637 dots, the same counts CR80 gives at
// 300 dpi above.
TEST(CardSupportTest, ReadsTheSampleModelsThroughPropertiesSetup) {
    PropertiesSetup setup("Ostravine CP40", sampleModelsText());
    boost::shared_ptr<Properties> snapshot = setup.createProperties();
    boost::shared_ptr<CardSupport> card = CardSupport::createCardSupport(snapshot);
    EXPECT_EQ(card->getDevicePageLength(), 1011u);
    EXPECT_EQ(card->getDevicePageWidth(), 637u);
}
