// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CardSide.h"
#include "CaughtError.h"
#include "FinishingFixture.h"
#include "Ribbon.h"
#include "StderrCapture.h"

using namespace finishing;

namespace {

// Starts a side and marks one pixel of each panel whose device id is listed.
void startWithInk(CardSide& side, const boost::shared_ptr<Properties>& props, bool backSide,
                  const std::vector<int>& inked) {
    side.startCardSide(props, backSide);
    for (int id : inked) {
        panelWithId(*side.getPanelSet(), id)->setPixel(5, 20, 255);
    }
}

std::vector<int> ribbonIndexes(const Ribbon& ribbon) {
    // Collects the ribbon index of each of the ribbon's panels, in the order the ribbon holds
    // them.
    std::vector<int> indexes;
    for (int i = 0; i < ribbon.getPanelCount(); ++i) {
        indexes.push_back(ribbon.getPanel(i)->getRibbonIndex());
    }
    return indexes;
}

boost::shared_ptr<Properties> splitSnapshot(bool dualSided, bool splitRibbon) {
    // An interleaved ribbon snapshot with the dual-sided and split-ribbon device options set as
    // given.
    SnapshotBuilder props = snapshot("Interleaved");
    props.set(C::DeviceOptions, P::DualSided, dualSided)
        .set(C::DeviceOptions, P::SplitRibbon, splitRibbon);
    return props;
}

bool isColourPanel(const Panel& panel) {
    // True for yellow, magenta and cyan, the panels the dual-transfer tests count as colour
    // panels.
    return panel.hasColor(EnumPanelColor::Yellow) || panel.hasColor(EnumPanelColor::Magenta) ||
           panel.hasColor(EnumPanelColor::Cyan);
}

} // namespace

// Front panels 0, 1, 2, 5 and back panels 3, 4 of a split ribbon pass the head in ribbon order.
TEST(Ribbon, BothSidesOfASplitRibbonInRibbonOrder) {
    boost::shared_ptr<Properties> props = splitSnapshot(true, true);
    CardSide front, back;
    // The front inks device ids 1 to 4 and the back inks ids 14 and 15. After both sides are
    // added, the six panels run in ribbon-index order, mixing the sides.
    startWithInk(front, props, false, {1, 2, 3, 4});
    startWithInk(back, props, true, {14, 15});
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&front);
    ribbon.addCardSide(&back);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), ribbonIndexes(ribbon));
    // Every panel of both sides was inked, so each one moved to the ribbon and both panel sets are
    // now empty.
    EXPECT_EQ(0, front.getPanelSet()->getPanelCount());
    EXPECT_EQ(0, back.getPanelSet()->getPanelCount());
    EXPECT_FALSE(ribbon.isPanelBackSide(0));
    EXPECT_TRUE(ribbon.isPanelBackSide(3));
    // Ribbon position 3 holds the back side's panel with device id 14.
    EXPECT_EQ(14, ribbon.getPanelId(3));
}

TEST(Ribbon, BlankPanelsStayWithTheSide) {
    boost::shared_ptr<Properties> props = snapshot("YMCKO");
    CardSide side;
    // Only device ids 3 and 4 are inked. Those two go to the ribbon at ribbon indexes 2 and 3,
    // while the three blank panels stay in the side's set.
    startWithInk(side, props, false, {3, 4});
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    EXPECT_EQ((std::vector<int>{2, 3}), ribbonIndexes(ribbon));
    EXPECT_EQ(3, side.getPanelSet()->getPanelCount());
    EXPECT_TRUE(side.getPanelSet()->getPanel(0)->isBlank());
}

TEST(Ribbon, SecondAndThirdSides) {
    {
        // Dual-sided printing without a split ribbon allows one card side per ribbon, so adding
        // the back fails with ERROR_INVALID_ARGUMENT.
        boost::shared_ptr<Properties> props = splitSnapshot(true, false);
        CardSide front, back;
        startWithInk(front, props, false, {1});
        startWithInk(back, props, true, {1});
        Ribbon ribbon;
        ribbon.startRibbon(props);
        ribbon.addCardSide(&front);
        CaughtError error = catchRdfError([&] { ribbon.addCardSide(&back); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
        EXPECT_NE(
            std::string::npos,
            error.log.find(
                "CRIT: Try to append a second card side: printBothSides = 1, splitRibbon = 0"));
        // After the failed add, the ribbon holds only the front's one inked panel.
        EXPECT_EQ(1, ribbon.getPanelCount());
        // Without a split ribbon each side has every panel; the back side keeps all of them.
        EXPECT_EQ(6, back.getPanelSet()->getPanelCount());
        EXPECT_FALSE(back.getPanelSet()->getPanel(0)->isBlank());
    }
    {
        // With a split ribbon two sides fit. A third is refused, and the ribbon keeps the two
        // panels already added.
        boost::shared_ptr<Properties> props = splitSnapshot(true, true);
        CardSide a, b, c;
        startWithInk(a, props, false, {1});
        startWithInk(b, props, true, {14});
        startWithInk(c, props, true, {15});
        Ribbon ribbon;
        ribbon.startRibbon(props);
        ribbon.addCardSide(&a);
        ribbon.addCardSide(&b);
        CaughtError error = catchRdfError([&] { ribbon.addCardSide(&c); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
        EXPECT_NE(std::string::npos, error.log.find("CRIT: Try to append card side: 3"));
        EXPECT_EQ(2, ribbon.getPanelCount());
        // Starting again empties the ribbon and its side count.
        ribbon.startRibbon(props);
        EXPECT_EQ(0, ribbon.getPanelCount());
        // After the restart, side c is the first side and is accepted.
        ribbon.addCardSide(&c);
        EXPECT_EQ(1, ribbon.getPanelCount());
    }
}

TEST(Ribbon, HeatCodes) {
    boost::shared_ptr<Properties> props = snapshot("YMCKO");
    for (bool backSide : {false, true}) {
        CardSide side;
        side.startCardSide(props, backSide);
        // With ids 3 and 4 inked and the overlay filled by finalizeProcessing, the ribbon holds
        // three panels whose heat codes come from the fixture. Only the resin code differs between
        // front and back.
        for (int id : {3, 4}) {
            panelWithId(*side.getPanelSet(), id)->setPixel(5, 20, 255);
        }
        side.finalizeProcessing(); // fills the overlay
        Ribbon ribbon;
        ribbon.startRibbon(props);
        ribbon.addCardSide(&side);
        ASSERT_EQ(3, ribbon.getPanelCount());
        EXPECT_EQ(80, ribbon.getPanelHeatCode(0));                 // dye-sub
        EXPECT_EQ(backSide ? 60 : 40, ribbon.getPanelHeatCode(1)); // resin
        EXPECT_EQ(0, ribbon.getPanelHeatCode(2));                  // overlay
        EXPECT_TRUE(ribbon.isPanelResin(1));
        EXPECT_FALSE(ribbon.isPanelResin(2));
    }
    SnapshotBuilder missing = imagingSnapshot(fixtureXml(), "KO");
    CardSide side;
    startWithInk(side, missing, false, {4});
    Ribbon ribbon;
    ribbon.startRibbon(missing);
    ribbon.addCardSide(&side);
    // The heat code lookup on this KO snapshot logs a CRIT error. The check for 0 inside the
    // lambda runs only if the call returns rather than throws.
    CaughtError error = catchRdfError([&] { EXPECT_EQ(0, ribbon.getPanelHeatCode(0)); });
    EXPECT_NE(std::string::npos,
              error.log.find("CRIT: Error retrieving image color property heat code, code = "));
}

TEST(Ribbon, DualTransferPassesOfAYmckoRibbon) {
    boost::shared_ptr<Properties> props = snapshot("YMCKO");
    CardSide side;
    // All five YMCKO panels are inked. Pass 0 covers positions 0 to 2, the yellow, magenta and
    // cyan panels, and pass 1 covers the remaining two from position 3.
    startWithInk(side, props, false, {1, 2, 3, 4, 5});
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    int first = -1, count = -1;
    EXPECT_TRUE(ribbon.getDualXFerPanelCount(0, &first, &count));
    EXPECT_EQ(0, first);
    EXPECT_EQ(3, count);
    EXPECT_TRUE(ribbon.getDualXFerPanelCount(1, &first, &count));
    EXPECT_EQ(3, first);
    EXPECT_EQ(2, count);

    boost::shared_ptr<Properties> ymc = snapshot("YMC");
    CardSide three;
    startWithInk(three, ymc, false, {1, 2, 3});
    Ribbon small;
    small.startRibbon(ymc);
    small.addCardSide(&three);
    // A YMC ribbon has no dual-pass support, so asking for a pass fails with
    // ERROR_RIBBON_NOT_SUPPORTED.
    CaughtError error = catchRdfError([&] { small.getDualXFerPanelCount(0, &first, &count); });
    EXPECT_EQ(ERROR_RIBBON_NOT_SUPPORTED.code, error.code);
    EXPECT_NE(std::string::npos,
              error.log.find("CRIT: Called for ribbon which does not support dual pass transfer"));
}

// The first transfer pass carries the colour panels that print, the second the rest, whichever
// colour panels are blank on the card.
TEST(Ribbon, DualTransferPassesFollowTheColourPanelsThatPrint) {
    struct Case {
        std::vector<int> inked;
        int firstPassCount;
        int secondPassCount;
    };
    // Each row lists the inked device ids (1 yellow, 2 magenta, 3 cyan, 4 black) and the expected
    // panel count of each pass. The first pass starts at 0 and the second right after it, so with
    // only ids 4 and 5 inked, the first pass is empty and the second starts at 0.
    const Case cases[] = {
        {{2, 3, 4, 5}, 2, 2}, // yellow blank
        {{1, 3, 4, 5}, 2, 2}, // magenta blank
        {{1, 2, 4, 5}, 2, 2}, // cyan blank
        {{3, 4}, 1, 1},       // cyan and black only
        {{4, 5}, 0, 2},       // no colour at all
    };
    boost::shared_ptr<Properties> props = snapshot("YMCKO");
    for (const Case& c : cases) {
        CardSide side;
        startWithInk(side, props, false, c.inked);
        Ribbon ribbon;
        ribbon.startRibbon(props);
        ribbon.addCardSide(&side);
        int first = -1, count = -1;
        ASSERT_TRUE(ribbon.getDualXFerPanelCount(0, &first, &count)) << c.inked.size();
        EXPECT_EQ(0, first);
        EXPECT_EQ(c.firstPassCount, count);
        // Every panel in the first pass must be a colour panel, and no panel in the second pass
        // may be one.
        for (int i = first; i < first + count; ++i) {
            EXPECT_TRUE(isColourPanel(*ribbon.getPanel(i))) << i;
        }
        ASSERT_TRUE(ribbon.getDualXFerPanelCount(1, &first, &count));
        EXPECT_EQ(c.firstPassCount, first);
        EXPECT_EQ(c.secondPassCount, count);
        for (int i = first; i < first + count; ++i) {
            EXPECT_FALSE(isColourPanel(*ribbon.getPanel(i))) << i;
        }
    }
}

TEST(Ribbon, DualTransferNeedsRetransferFilmDualPassAndFluorescentData) {
    struct Case {
        const char* technology;
        const char* film;
        bool dualPass;
        bool fluorescentInk;
        bool expected;
    };
    // Dual transfer is expected only when all four conditions hold: ReverseImaging technology, a
    // film other than None, DualPass on, and ink on device id 6. Each other row turns exactly one
    // of them off.
    const Case cases[] = {
        {"ReverseImaging", "Clear", true, true, true},
        {"DirectToCard", "Clear", true, true, false},
        {"ReverseImaging", "None", true, true, false},
        {"ReverseImaging", "Clear", false, true, false},
        {"ReverseImaging", "Clear", true, false, false},
    };
    for (const Case& c : cases) {
        SnapshotBuilder props = snapshot("KF");
        props.set(C::Hidden, P::Technology, c.technology)
            .set(C::DeviceOptions, P::TransferFilmType, c.film)
            .set(C::DeviceOptions, P::DualPass, c.dualPass);
        CardSide side;
        // Inking id 6 as well as id 4 is what gives the ribbon fluorescent panel data.
        startWithInk(side, props, false,
                     c.fluorescentInk ? std::vector<int>{4, 6} : std::vector<int>{4});
        Ribbon ribbon;
        ribbon.startRibbon(props);
        ribbon.addCardSide(&side);
        EXPECT_EQ(c.fluorescentInk, ribbon.hasFPanelData());
        EXPECT_EQ(c.expected, ribbon.isDualXFer())
            << c.technology << " " << c.film << " " << c.dualPass << " " << c.fluorescentInk;
    }
}

TEST(Ribbon, IndexesOutOfRange) {
    boost::shared_ptr<Properties> props = snapshot("KO");
    CardSide side;
    startWithInk(side, props, false, {4});
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    // StderrCapture collects the log, and allowErrors lets CRIT lines appear without failing the
    // test.
    StderrCapture capture;
    capture.allowErrors();
    // The KO side yields one ribbon panel, so indexes 1 and -1 are out of range and throw
    // std::out_of_range after logging.
    EXPECT_THROW(ribbon.getPanelId(1), std::out_of_range);
    EXPECT_THROW(ribbon.isPanelBackSide(1), std::out_of_range);
    EXPECT_THROW(ribbon.isPanelBlank(-1), std::out_of_range);
    std::string log = capture.text();
    EXPECT_NE(std::string::npos,
              log.find("CRIT: Panel index 1 out of range for this ribbon (1 panels)"));
    EXPECT_NE(std::string::npos,
              log.find("CRIT: Panel index 1 out of range on the backside for this ribbon (1 "
                       "panels)"));
}

TEST(Ribbon, ReadsPanelLinesFromTheFirstDataLine) {
    SnapshotBuilder props = snapshot("KO");
    // With PanelTOFSupport on, the panel's first line index is expected to be 5, the only inked
    // line.
    props.set(C::Hidden, P::PanelTOFSupport, true);
    CardSide side;
    startWithInk(side, props, false, {4});
    side.finalizeProcessing();
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    ASSERT_EQ(4, ribbon.getPanelId(0));
    EXPECT_EQ(5, ribbon.getPanelFirstLineIndex(0));
    ribbon.rewindPanel(0, ribbon.getPanelFirstLineIndex(0));
    std::vector<unsigned char> buffer(kWidth);
    bool done = true;
    EXPECT_EQ(kWidth, ribbon.getNextRasterLine(0, buffer.data(), kWidth, &done));
    EXPECT_FALSE(done);
    EXPECT_EQ(255, buffer[20]);
    EXPECT_EQ(0, ribbon.getNextRasterLine(0, buffer.data(), kWidth, &done));
    EXPECT_TRUE(done);
}
