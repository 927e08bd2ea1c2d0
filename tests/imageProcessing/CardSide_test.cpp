// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "CardSide.h"
#include "CaughtError.h"
#include "FinishingFixture.h"
#include "Ribbon.h"
#include "TestPrintLine.h"

using namespace finishing;

namespace {
constexpr int kBlack = 4;
}

// Three 1-bit lines of width 10 in one record: each line's data starts 2 bytes after the last.
TEST(CardSide, MultiLineRecordIsTakenLineByLine) {
    CardSide side;
    side.startCardSide(snapshot("KO"), false);
    std::vector<unsigned char> bytes = {0x80, 0x00, 0x40, 0x00, 0x00, 0x40};
    PrintLine record{3, 10, 0, 0, 1, IMAGE_TYPE_RESIN_BLACK, bytes.data()};
    EXPECT_EQ(3, side.writePrintLine(&record));
    EXPECT_EQ(3, record.iLineCount);
    EXPECT_EQ(bytes.data(), record.pData);
    Panel* black = panelWithId(*side.getPanelSet(), kBlack);
    const int top = imaging::kImageTop;
    const int left = imaging::kImageLeft;
    EXPECT_EQ((std::vector<int>{left}), imaging::columnsWith(*black, top, 255));
    EXPECT_EQ((std::vector<int>{left + 1}), imaging::columnsWith(*black, top + 1, 255));
    EXPECT_EQ((std::vector<int>{left + 9}), imaging::columnsWith(*black, top + 2, 255));
    EXPECT_EQ(top + 3, side.getPanelSet()->getCurrentLine());
}

// A flat colour line passes sharpening unchanged, so what changes it is the colour correction
// (here with more contrast), made only on sides with a yellow panel.
TEST(CardSide, ColourCorrectionOnlyOnSidesWithColourPanels) {
    for (const char* ribbon : {"YMCKO", "KO"}) {
        SnapshotBuilder props = snapshot(ribbon);
        props.set(C::ImageColor, P::Contrast, 50);
        CardSide side;
        side.startCardSide(props, false);
        TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 8, 90, 150, 210, 0);
        const std::vector<unsigned char> before = line.data();
        side.writePrintLine(line.get());
        EXPECT_EQ(std::string(ribbon) == "KO", before == line.data()) << ribbon;
    }
    // A spike is sharpened on either side.
    CardSide side;
    side.startCardSide(snapshot("KO"), false);
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 5, 100, 100, 100, 0);
    line.setPixel(2, 160, 160, 160, 0);
    side.writePrintLine(line.get());
    EXPECT_GT(line.data()[2 * 4], 160);
}

TEST(CardSide, RefusedRecordsChangeNothing) {
    CardSide side;
    side.startCardSide(snapshot("KO"), false);
    std::vector<unsigned char> bytes(30, 0xFF);
    PrintLine record{1, 10, 0, 0, 24, IMAGE_TYPE_RESIN_BLACK, bytes.data()};
    CaughtError depth = catchRdfError([&] { side.writePrintLine(&record); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, depth.code);
    EXPECT_NE(std::string::npos, depth.log.find("CRIT: pLine invalid resolution iBpp = 24"));
    EXPECT_TRUE(panelWithId(*side.getPanelSet(), kBlack)->isBlank());

    CaughtError null = catchRdfError([&] { side.writePrintLine(nullptr); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, null.code);
    EXPECT_NE(std::string::npos, null.log.find("CRIT: pLine NULL pointer"));

    PrintLine noPixels{1, 10, 0, 0, 8, IMAGE_TYPE_RESIN_BLACK, nullptr};
    CaughtError noData = catchRdfError([&] { side.writePrintLine(&noPixels); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, noData.code);
    EXPECT_NE(std::string::npos, noData.log.find("CRIT: pLine has no pixel data"));
    EXPECT_TRUE(panelWithId(*side.getPanelSet(), kBlack)->isBlank());

    CardSide idle;
    record.iBpp = 8;
    CaughtError notStarted = catchRdfError([&] { idle.writePrintLine(&record); });
    EXPECT_EQ(ERROR_PAGE_STATUS_INVALID.code, notStarted.code);
}

TEST(CardSide, StartingAgainBeginsWithFreshPanels) {
    CardSide side;
    side.startCardSide(snapshot("YMCKO"), false);
    TestPrintLine line =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(8, 255));
    side.writePrintLine(line.get());
    EXPECT_FALSE(panelWithId(*side.getPanelSet(), kBlack)->isBlank());
    side.startCardSide(snapshot("YMCKO"), true);
    EXPECT_TRUE(panelWithId(*side.getPanelSet(), kBlack)->isBlank());
    EXPECT_TRUE(panelWithId(*side.getPanelSet(), kBlack)->isBackSide());
}

// Once the yellow panel has gone to a ribbon, the side still frees its colour correction (the
// sanitizer build reports a leak otherwise), and the panels left behind with it.
TEST(CardSide, FreeAfterTheRibbonTookTheColourPanels) {
    CardSide side;
    boost::shared_ptr<Properties> props = snapshot("YMCKO");
    side.startCardSide(props, false);
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 32, 10, 120, 200, 0);
    side.writePrintLine(line.get());
    side.finalizeProcessing();
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    EXPECT_FALSE(side.getPanelSet()->hasColorPanels());
    side.free();
    EXPECT_EQ(nullptr, side.getPanelSet());
    side.startCardSide(props, false);
    EXPECT_TRUE(side.getPanelSet()->hasColorPanels());
}

// A side whose start failed has nothing to finish or to hand over: the end of the page is
// refused and a ribbon takes no panel from it.
TEST(CardSide, AFailedStartLeavesNothingToFinishOrTake) {
    SnapshotBuilder props = snapshot("YMCKO");
    props.set(C::Hidden, P::ResolutionX, 6000u);
    CardSide side;
    CaughtError start = catchRdfError([&] { side.startCardSide(props, false); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, start.code);
    CaughtError end = catchRdfError([&] { side.finalizeProcessing(); });
    EXPECT_EQ(ERROR_PAGE_STATUS_INVALID.code, end.code);
    Ribbon ribbon;
    ribbon.startRibbon(snapshot("YMCKO"));
    ribbon.addCardSide(&side);
    EXPECT_EQ(0, ribbon.getPanelCount());
}

// A panel set whose set-up did not finish (no snapshot, no masks) is refused at the end of the
// page instead of being read.
TEST(CardSide, FinishingAPanelSetThatWasNeverSetUp) {
    PanelSet set;
    CaughtError end = catchRdfError([&] { set.finalizePanels(); });
    EXPECT_EQ(ERROR_PAGE_STATUS_INVALID.code, end.code);
    EXPECT_EQ(0, set.getPanelCount());
}
