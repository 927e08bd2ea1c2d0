// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "CaughtError.h"
#include "ImagingFixture.h"
#include "PanelSet.h"
#include "StderrCapture.h"
#include "TestPrintLine.h"

using namespace imaging;
using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// Initialises a side and checks that it logged nothing.
void startQuietly(PanelSet& set, const boost::shared_ptr<Properties>& props,
                  bool backSide = false) {
    // Unlike the separation tests' helper, this one lets the caller choose the side.
    StderrCapture capture;
    set.initialize(props, backSide);
    EXPECT_EQ("", capture.text());
}

} // namespace

TEST(PanelSet, GeometryAt300And600Dpi) {
    PanelSet set;
    startQuietly(set, snapshot("YMCKO"));
    // At 300 dpi the head line is 48 dots.
    EXPECT_EQ(48, set.getLineWidth());
    EXPECT_EQ(kPageLeft, set.getPageRect().left);
    // The page ends at 48 - 2: the head line less the right overhang.
    EXPECT_EQ(46, set.getPageRect().right);
    EXPECT_EQ(20, set.getPageRect().bottom);
    EXPECT_EQ(kImageLeft, set.getImageRect().left);
    EXPECT_EQ(kImageTop, set.getImageRect().top);
    EXPECT_EQ(kImageRight, set.getImageRect().right);
    EXPECT_EQ(kImageBottom, set.getImageRect().bottom);
    EXPECT_EQ(kImageTop, set.getCurrentLine());
    // Every panel has as many lines as the page is long, 20 at 300 dpi.
    EXPECT_EQ(20, set.getPanel(0)->getLineCount());
    EXPECT_EQ(48, set.getPanel(0)->getLineWidth());

    auto fine = snapshot("YMCKO")
                    .set(C::Hidden, P::ResolutionX, 600u)
                    .set(C::Hidden, P::ResolutionY, 600u)
                    .build();
    // The same set is initialised again. The new geometry replaces the old one.
    startQuietly(set, fine);
    // Head line and overhang scale with the horizontal factor; the card converts at 600 dpi.
    EXPECT_EQ(96, set.getLineWidth());
    EXPECT_EQ(12, set.getPageRect().left); // 96 - 4 - 80
    EXPECT_EQ(40, set.getPageRect().bottom);
    // At 600 dpi every image edge is twice its 300 dpi value: 10, 2, 42 and 18 become 20, 4, 84
    // and 36.
    EXPECT_EQ(20, set.getImageRect().left);
    EXPECT_EQ(4, set.getImageRect().top);
    EXPECT_EQ(84, set.getImageRect().right);
    EXPECT_EQ(36, set.getImageRect().bottom);
}

TEST(PanelSet, PanelMixOfEachRibbon) {
    struct Case {
        const char* ribbon;
        bool resin1, dyeSub1, dyeSub3, dyeSub4, dyeSub3Resin1;
    };
    // The five flags are checked together, so a ribbon must match only its own class. YM, with two
    // dye-sub panels, matches none of them.
    const Case cases[] = {
        {"YMCKO", false, false, false, false, true}, {"YMCK4", false, false, false, true, false},
        {"YMC", false, false, true, false, false},   {"KO", true, false, false, false, false},
        {"Mono", false, true, false, false, false},  {"YM", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        PanelSet set;
        startQuietly(set, snapshot(c.ribbon));
        EXPECT_EQ(c.resin1, set.isResin1Panel()) << c.ribbon;
        EXPECT_EQ(c.dyeSub1, set.isDyeSub1Panel()) << c.ribbon;
        EXPECT_EQ(c.dyeSub3, set.isDyeSub3Panel()) << c.ribbon;
        EXPECT_EQ(c.dyeSub4, set.isDyeSub4Panel()) << c.ribbon;
        EXPECT_EQ(c.dyeSub3Resin1, set.isDyeSub3Resin1Panel()) << c.ribbon;
    }
}

TEST(PanelSet, SplitRibbonSharesItsPanelsBetweenTheSides) {
    struct Case {
        bool dualSided, split, backOnFront, backSide;
        std::vector<int> ids;
    };
    // The front panels are 1..4 and the back panels 11, 12, 14 and 15. With dual-sided and split
    // both set, each side gets its half of the ribbon, and BackOnFront swaps the halves. If either
    // flag is off, every panel is kept.
    const std::vector<int> plain = {1, 2, 3, 4};
    const std::vector<int> split = {11, 12, 14, 15};
    const std::vector<int> all = {1, 2, 3, 4, 11, 12, 14, 15};
    const Case cases[] = {
        {true, true, false, false, plain}, {true, true, false, true, split},
        {true, true, true, false, split},  {true, true, true, true, plain},
        {false, true, false, true, all},   {true, false, false, true, all},
    };
    for (const Case& c : cases) {
        PanelSet set;
        auto props = snapshot("Split")
                         .set(C::DeviceOptions, P::DualSided, c.dualSided)
                         .set(C::DeviceOptions, P::SplitRibbon, c.split)
                         .set(C::DeviceOptions, P::BackOnFront, c.backOnFront)
                         .build();
        startQuietly(set, props, c.backSide);
        EXPECT_EQ(c.ids, panelIds(set)) << c.dualSided << c.split << c.backOnFront << c.backSide;
        for (int i = 0; i < set.getPanelCount(); ++i) {
            // Whatever the panel list, each panel carries the side it was initialised for.
            EXPECT_EQ(c.backSide, set.getPanel(i)->isBackSide());
        }
    }
}

TEST(PanelSet, FirstPanelOfADeviceIdWinsAndRibbonIndexesCountEveryListedPanel) {
    PanelSet set;
    startQuietly(set, snapshot("Duplicate"));
    // Only two panels are made, although the ribbon indexes below show a third listed entry in
    // between.
    ASSERT_EQ((std::vector<int>{4, 5}), panelIds(set));
    EXPECT_TRUE(set.getPanel(0)->isResin());
    EXPECT_EQ(0, set.getPanel(0)->getRibbonIndex());
    // The second kept panel has ribbon index 2, because the entry that was dropped still takes up
    // index 1.
    EXPECT_EQ(2, set.getPanel(1)->getRibbonIndex());
}

TEST(PanelSet, WriteOnlyLeavesOutTheErasePanel) {
    for (bool writeOnly : {false, true}) {
        PanelSet set;
        startQuietly(set, snapshot("Erase").set(C::DeviceOptions, P::WriteOnly, writeOnly).build());
        // The erase panel, id 8, is dropped only when write-only is set. Resin panel 4 stays
        // either way.
        EXPECT_EQ(writeOnly ? std::vector<int>({4}) : std::vector<int>({4, 8}), panelIds(set));
        EXPECT_TRUE(set.isResin1Panel());
    }
}

TEST(PanelSet, HalfPanelHoldsItsLastDataLine) {
    struct Case {
        const char* ribbon;
        int lastDataLine;
    };
    // 0.02 inch at 300 dpi is 6 lines; a length that is no positive number sets no limit.
    const Case cases[] = {{"Half", 6}, {"HalfNaN", 15}, {"HalfInf", 15}, {"HalfNegative", 15}};
    for (const Case& c : cases) {
        PanelSet set;
        startQuietly(set, snapshot(c.ribbon));
        Panel* panel = set.getPanel(0);
        EXPECT_TRUE(panel->isHalfPanel()) << c.ribbon;
        EXPECT_FALSE(set.getPanel(1)->isHalfPanel());
        panel->setPixel(15, 20, 255);
        panel->updateIdxLastDataLine();
        EXPECT_EQ(c.lastDataLine, panel->getIdxLastDataLine()) << c.ribbon;
    }
}

TEST(PanelSet, HalfPanelAsLongAsThePageFails) {
    PanelSet set;
    // A half-panel length equal to the 20-line page is refused during initialize.
    CaughtError error = catchRdfError([&] { set.initialize(snapshot("HalfLong"), false); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
    EXPECT_NE(std::string::npos, error.log.find("MaxPrintLines = 20 >= panel length = 20"))
        << error.log;
    // After the failure the set holds no panels.
    EXPECT_EQ(0, set.getPanelCount());
}

// A set whose initialize failed after some panels were made frees them, so the next initialize
// starts from an empty list.
TEST(PanelSet, FreeAfterAFailedInitializeLetsNothingStay) {
    PanelSet set;
    CaughtError error = catchRdfError([&] { set.initialize(snapshot("LateHalfLong"), false); });
    ASSERT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
    // free after the failure leaves the panel list empty.
    set.free();
    EXPECT_EQ(0, set.getPanelCount());

    // A second failed initialize, followed by a good one, must leave exactly the five panels of
    // YMCKO and none from the failed attempts.
    catchRdfError([&] { set.initialize(snapshot("LateHalfLong"), false); });
    startQuietly(set, snapshot("YMCKO"));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), panelIds(set));
}

TEST(PanelSet, ResinScrambleAddsTwoPanelsAfterTheListedOnes) {
    PanelSet set;
    startQuietly(set, snapshot("KO").set(C::DeviceOptions, P::ResinScramble, true).build());
    // Both added panels share id 13 and come after KO's own ids 4 and 5.
    ASSERT_EQ((std::vector<int>{4, 5, 13, 13}), panelIds(set));
    for (int i : {2, 3}) {
        const Panel* panel = set.getPanel(i);
        // Each added panel's ribbon index equals its position in the set, 2 or 3.
        EXPECT_EQ(i, panel->getRibbonIndex());
        EXPECT_TRUE(panel->isResinScramble());
        EXPECT_TRUE(panel->hasColor(EnumPanelColor::Black));
        EXPECT_FALSE(panel->isHalfPanel());
    }
    EXPECT_TRUE(set.doResinScramble());
    // With `true`, the two scramble passes sit at indexes 2 and 3.
    EXPECT_EQ(2, set.getResinScramblePanel1Index(true));
    EXPECT_EQ(3, set.getResinScramblePanel2Index(true));
}

TEST(PanelSet, ResinScrambleNeedsSwitchFlagPrintingAndAResinPanel) {
    struct Case {
        const char* ribbon;
        bool requested, enabled, disablePrinting;
    };
    // Scramble needs the request, the property being enabled, printing not being disabled and a
    // resin panel. Each case takes away one of these, and each must report no scramble panel (-1).
    const Case cases[] = {{"KO", false, true, false},
                          {"KO", true, false, false},
                          {"KO", true, true, true},
                          {"YMC", true, true, false}};
    for (const Case& c : cases) {
        auto props = snapshot(c.ribbon)
                         .set(C::DeviceOptions, P::ResinScramble, c.requested)
                         .set(C::DeviceOptions, P::DisablePrinting, c.disablePrinting)
                         .build();
        // The property keeps its requested value but is marked disabled. The request alone must
        // not turn scramble on.
        setPropertyEnabled(props, C::DeviceOptions, P::ResinScramble, c.enabled);
        PanelSet set;
        startQuietly(set, props);
        EXPECT_EQ(-1, set.getResinScramblePanel1Index(false)) << c.ribbon << c.requested;
    }
}

TEST(PanelSet, GeometryThatDoesNotFitTheHeadIsRefused) {
    struct Case {
        const char* what;
        unsigned resolutionX, resolutionY, lineWidth, overhang;
        const char* card;
    };
    // Each case breaks one geometry rule: a resolution below 300, one with factor 5, one not on a
    // head step, a page plus overhang wider than the head, an image area past the page, masks with
    // no width, or a head line whose scaled width overflows int.
    const Case cases[] = {
        {"resolution below 300", 200, 300, 48, 2, "Tiny"},
        {"resolution factor 5", 1500, 300, 48, 2, "Tiny"},
        {"resolution between the head's steps", 310, 300, 48, 2, "Tiny"},
        {"page and overhang wider than the head", 300, 300, 41, 2, "Tiny"},
        {"image area past the page", 300, 300, 48, 2, "OffPage"},
        {"masks without width", 300, 300, 46, 0, "NoMask"},
        {"head line beyond int", 1200, 300, 0x7fffffffu, 0, "Tiny"},
    };
    for (const Case& c : cases) {
        auto props = snapshot("YMCKO", c.card)
                         .set(C::Hidden, P::ResolutionX, c.resolutionX)
                         .set(C::Hidden, P::ResolutionY, c.resolutionY)
                         .set(C::Hidden, P::PrintLineWidthStandard, c.lineWidth)
                         .set(C::Hidden, P::PrintLineRightOverhang, c.overhang)
                         .build();
        PanelSet set;
        CaughtError error = catchRdfError([&] { set.initialize(props, false); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code) << c.what;
        EXPECT_NE(std::string::npos, error.log.find("CRIT: ")) << c.what;
        // A refused geometry leaves no panels behind.
        EXPECT_EQ(0, set.getPanelCount()) << c.what;
        // The same set starts cleanly afterwards.
        startQuietly(set, snapshot("YMCKO"));
        EXPECT_EQ(5, set.getPanelCount()) << c.what;
    }
}

// The panel header counts a panel's lines in 16 bits: the longest side it can announce is
// taken, one line more is refused before any panel is made.
TEST(PanelSet, ACardSideLongerThanAPanelCanCarryIsRefused) {
    // The tiny card is 1700 micrometres long: 65535 lines at 979184 dpi, 65536 at 979185.
    PanelSet set;
    startQuietly(set, snapshot("KO").set(C::Hidden, P::ResolutionY, 979184u).build());
    // 979184 dpi gives exactly 65535 lines, the largest count that still fits.
    EXPECT_EQ(65535, set.getPageRect().bottom);
    EXPECT_EQ(65535, set.getPanel(0)->getLineCount());

    auto tooLong = snapshot("KO").set(C::Hidden, P::ResolutionY, 979185u).build();
    CaughtError error = catchRdfError([&] { set.initialize(tooLong, false); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
    // The whole log is compared. It must hold only this one CRIT line, so no panel was made first.
    EXPECT_EQ("CRIT: Card side of 65536 lines at a vertical resolution of 979185 dpi is longer "
              "than the 65535 lines a panel can carry\n",
              error.log);
    EXPECT_EQ(0, set.getPanelCount());
}

TEST(PanelSet, VerticalResolutionOnlyScalesTheLengths) {
    // Only the horizontal resolution scales the head line; the vertical one sets the number of
    // lines of the card and of a half panel.
    struct Case {
        unsigned resolutionY;
        int pageLength, imageTop, imageBottom;
    };
    // 150 dpi halves the 20-line page and the 2..18 image area to 10 and 1..9. 1500 dpi multiplies
    // them by five to 100 and 10..90. The 48-dot line width stays the same in both.
    const Case cases[] = {{150, 10, 1, 9}, {1500, 100, 10, 90}};
    for (const Case& c : cases) {
        PanelSet set;
        startQuietly(set, snapshot("YMCKO").set(C::Hidden, P::ResolutionY, c.resolutionY).build());
        EXPECT_EQ(48, set.getLineWidth()) << c.resolutionY;
        EXPECT_EQ(c.pageLength, set.getPageRect().bottom) << c.resolutionY;
        EXPECT_EQ(c.imageTop, set.getImageRect().top) << c.resolutionY;
        EXPECT_EQ(c.imageBottom, set.getImageRect().bottom) << c.resolutionY;
        EXPECT_EQ(c.pageLength, set.getPanel(0)->getLineCount()) << c.resolutionY;
    }
}

TEST(PanelSet, MasksOfANarrowAreaStillFit) {
    // The image area ends at the page edge; the overhang leaves the masks two dots.
    PanelSet set;
    startQuietly(set, snapshot("KO", "NoMask"));
    // The image area starts 40 dots right of the page's left edge.
    EXPECT_EQ(kPageLeft + 40, set.getImageRect().left);
}

TEST(PanelSet, SecondInitializeStartsClean) {
    PanelSet set;
    startQuietly(set, snapshot("YMCKO"));
    // A pixel set by hand and a full black line leave both a panel and the current line dirty.
    set.getPanel(0)->setPixel(5, 20, 200);
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 0, 0, 0);
    set.appendLine(line.get());
    // Re-initialising with KO must replace YMCKO's panels, clear the pixels and reset the current
    // line to the image top.
    startQuietly(set, snapshot("KO"));
    EXPECT_EQ((std::vector<int>{4, 5}), panelIds(set));
    EXPECT_TRUE(set.getPanel(0)->isBlank());
    EXPECT_EQ(kImageTop, set.getCurrentLine());
    set.free();
    EXPECT_EQ(0, set.getPanelCount());
    // A second free on an already empty set must be harmless.
    set.free();
}

TEST(PanelSet, RemovedPanelIsNoLongerOwned) {
    PanelSet set;
    startQuietly(set, snapshot("KO"));
    Panel* first = set.getPanel(0);
    // releasePanel hands the panel to the caller and removes it from the set. The pointer returned
    // is the one the set held.
    std::unique_ptr<Panel> taken = set.releasePanel(0);
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ((std::vector<int>{5}), panelIds(set));
    StderrCapture capture;
    capture.allowErrors();
    // Only one panel remains, so index 1 throws std::out_of_range and logs the index together with
    // the panel count.
    EXPECT_THROW(set.releasePanel(1), std::out_of_range);
    EXPECT_NE(std::string::npos,
              capture.text().find("Panel index 1 out of range for this ribbon (1 panels)"));
}

TEST(PanelSet, UnknownImageTypeFailsWithoutMovingTheCurrentLine) {
    PanelSet set;
    startQuietly(set, snapshot("KO"));
    TestPrintLine black =
        TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, std::vector<unsigned char>(4, 255));
    // appendLine returns the line after the one just written.
    EXPECT_EQ(kImageTop + 1, set.appendLine(black.get()));
    TestPrintLine odd = TestPrintLine::bytes(20, std::vector<unsigned char>(4, 255));
    // Type 20 is not a known image type. It must fail with invalid argument and leave the line
    // counter untouched.
    CaughtError error = catchRdfError([&] { set.appendLine(odd.get()); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
    EXPECT_NE(std::string::npos, error.log.find("Try to append a line of unknown image type 20"))
        << error.log;
    // The next good line lands where it would have landed.
    EXPECT_EQ(kImageTop + 2, set.appendLine(black.get()));
    // The good line after the failure lands on kImageTop + 1, right after the first good one.
    EXPECT_EQ(255, set.getPanel(0)->getPixel(kImageTop + 1, kImageLeft));
}

TEST(PanelSet, ImageTypeZeroIsUnknownToo) {
    // On a fresh side, and after a panel has been handed over.
    for (bool handedOver : {false, true}) {
        PanelSet set;
        startQuietly(set, snapshot("KO"));
        if (handedOver) {
            // Panel 1 is handed over first. Type 0 must still be reported as unknown, not as a
            // missing panel.
            set.releasePanel(1);
        }
        TestPrintLine zero = TestPrintLine::bytes(0, std::vector<unsigned char>(4, 255));
        CaughtError error = catchRdfError([&] { set.appendLine(zero.get()); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code) << handedOver;
        EXPECT_NE(std::string::npos, error.log.find("Try to append a line of unknown image type 0"))
            << error.log;
        // A failed append does not move the current line.
        EXPECT_EQ(kImageTop, set.getCurrentLine());
    }
}

TEST(PanelSet, LineForAMissingPanelFails) {
    struct Case {
        const char* ribbon;
        int imageType;
    };
    const Case cases[] = {{"YMCKO", IMAGE_TYPE_F_PANEL},
                          {"YMCKO", IMAGE_TYPE_I_PANEL},
                          {"YMC", IMAGE_TYPE_RESIN_BLACK},
                          {"KO", IMAGE_TYPE_RESIN_SCRAMBLE_1},
                          {"KO", IMAGE_TYPE_RESIN_SCRAMBLE_2}};
    for (const Case& c : cases) {
        PanelSet set;
        startQuietly(set, snapshot(c.ribbon));
        TestPrintLine line = TestPrintLine::bytes(c.imageType, std::vector<unsigned char>(4, 255));
        CaughtError error = catchRdfError([&] { set.appendLine(line.get()); });
        // A missing panel gets its own error code, different from an unknown type.
        EXPECT_EQ(ERROR_PANEL_NOT_FOUND.code, error.code) << c.ribbon << " " << c.imageType;
        EXPECT_EQ(kImageTop, set.getCurrentLine());
    }
}

TEST(PanelSet, LinesEndAtTheBottomOfTheImageArea) {
    PanelSet set;
    startQuietly(set, snapshot("KO"));
    TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, {255});
    // The loop appends kImageBottom - kImageTop + 1 lines, so line kImageBottom itself is written.
    // Each call returns the next line.
    for (int expected = kImageTop + 1; expected <= kImageBottom + 1; ++expected) {
        EXPECT_EQ(expected, set.appendLine(line.get()));
    }
    // The line at the bottom itself was accepted; the one after it is not.
    EXPECT_EQ(255, set.getPanel(0)->getPixel(kImageBottom, kImageLeft));
    CaughtError error = catchRdfError([&] { set.appendLine(line.get()); });
    EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
    // The append past the bottom fails with invalid argument and logs nothing.
    EXPECT_EQ("", error.log);
}

TEST(PanelSet, EachImageTypeStartsAtTheImageTop) {
    PanelSet set;
    startQuietly(set, snapshot("KO"));
    // A mask line with no bytes set masks nothing. It only moves the mask counter on.
    TestPrintLine mask = TestPrintLine::bits(IMAGE_TYPE_PRINT_AREA_MASK, kImageWidth, {});
    TestPrintLine black = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, {255});
    for (int i = 0; i < 5; ++i) {
        set.appendLine(mask.get());
    }
    // After five mask lines the current line reports kImageTop + 5.
    EXPECT_EQ(kImageTop + 5, set.getCurrentLine());
    // The resin line still goes to kImageTop, because its own counter has not moved.
    EXPECT_EQ(kImageTop + 1, set.appendLine(black.get()));
    EXPECT_EQ(255, set.getPanel(0)->getPixel(kImageTop, kImageLeft));
}

TEST(PanelSet, WideLineIsCentredOnTheImageArea) {
    // 36 pixels on a 32-pixel area start 2 pixels left of it; the first two fall off.
    PanelSet set;
    startQuietly(set, snapshot("KO"));
    // 36 pixels on a 32-pixel area start (36 - 32) / 2 = 2 pixels to its left. Pixel 1 falls off,
    // pixel 2 lands on kImageLeft, and pixel 35 would land at kImageLeft + 33, past kImageRight.
    std::vector<unsigned char> values(36, 0);
    values[1] = 255;
    values[2] = 255;
    values[35] = 255;
    TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_RESIN_BLACK, values);
    set.appendLine(line.get());
    EXPECT_EQ((std::vector<int>{kImageLeft}), columnsWith(*set.getPanel(0), kImageTop, 255));
}

TEST(PanelSet, ColourLineOnTwoDyeSubPanelsIsAcceptedAndChangesNothing) {
    PanelSet set;
    // YM fits none of the separation classes, so a colour line is counted but writes no pixel.
    startQuietly(set, snapshot("YM"));
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 0, 0, 0);
    EXPECT_EQ(kImageTop + 1, set.appendLine(line.get()));
    EXPECT_TRUE(set.getPanel(0)->isBlank());
    EXPECT_TRUE(set.getPanel(1)->isBlank());
}

TEST(PanelSet, FPanelLineIsInvertedInTheCallersBufferWhenAsked) {
    for (bool invert : {false, true}) {
        for (const char* ribbon : {"KF", "KFResin"}) {
            PanelSet set;
            startQuietly(set,
                         snapshot(ribbon).set(C::DeviceOptions, P::InvertFPanel, invert).build());
            // The buffer holds 0 and 255, so an inversion shows up both in the buffer and on the
            // panel.
            TestPrintLine line = TestPrintLine::bytes(IMAGE_TYPE_F_PANEL, {0, 255});
            set.appendLine(line.get());
            const Panel& f = *set.getPanel(1);
            // When inversion is asked for, the caller's own buffer is changed in place.
            EXPECT_EQ(invert ? std::vector<unsigned char>({255, 0})
                             : std::vector<unsigned char>({0, 255}),
                      line.data());
            EXPECT_EQ(invert ? 255 : 0, f.getPixel(kImageTop, kImageLeft)) << ribbon;
            EXPECT_EQ(invert ? 0 : 255, f.getPixel(kImageTop, kImageLeft + 1)) << ribbon;
            // Panel 0 stays blank on both ribbons. The F line touches only panel 1.
            EXPECT_TRUE(set.getPanel(0)->isBlank());
        }
    }
}

TEST(PanelSet, MissingSettingsAreLoggedOnceAndDefaulted) {
    // The snapshot sets only the card, the ribbon and the head geometry. Every other setting
    // initialize reads must be absent, logged and defaulted.
    auto props = SnapshotBuilder("Imaging", fixtureXml())
                     .set(C::Card, P::Size, "Tiny")
                     .set(C::DeviceOptions, P::RibbonType, "KO")
                     .set(C::Hidden, P::PrintLineWidthStandard, 48u)
                     .set(C::Hidden, P::PrintLineRightOverhang, 2u)
                     .build();
    PanelSet set;
    StderrCapture capture;
    capture.allowErrors();
    set.initialize(props, false);
    std::string log = capture.text();
    // Each setting initialize reads is logged with code e2000001 when it is absent.
    for (const char* message :
         {"Error retrieving hidden properties luminosity coefficients, code = e2000001",
          "Error retrieving print image horizontal resolution, code = e2000001",
          "Error retrieving print image vertical resolution, code = e2000001",
          "Error retrieving image position properties, code = e2000001",
          "Error retrieving device options, code = e2000001",
          "Error retrieving white level value, code = e2000001",
          "Error retrieving exclusion area property, code = e2000001"}) {
        EXPECT_NE(std::string::npos, log.find(message)) << message << "\n" << log;
    }
    // Settings of routines that have not run yet are not asked for.
    for (const char* message : {"YMC under K", "black treshold", "resin dithering", "invert F"}) {
        EXPECT_EQ(std::string::npos, log.find(message)) << message << "\n" << log;
    }
    EXPECT_EQ(48, set.getLineWidth());
    // Without luminosity or white levels the white threshold defaults to 0, and the line width
    // still comes from the set 48.
    EXPECT_EQ(0, set.getWhiteThreshold());
    // The first line that dithers asks for the dithering mode; later lines ask for nothing.
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, kImageWidth, 0, 0, 0);
    StderrCapture again;
    again.allowErrors();
    // On YMCKO the first colour line asks for the resin dithering mode, but not for colour under
    // black.
    set.appendLine(line.get());
    log = again.text();
    EXPECT_NE(std::string::npos,
              log.find("Error retrieving image color resin dithering mode, code = e2000001"))
        << log;
    EXPECT_EQ(std::string::npos, log.find("YMC under K")) << log;
    StderrCapture third;
    third.allowErrors();
    set.appendLine(line.get());
    set.appendLine(line.get());
    // Once asked for, a setting is kept, so the second and third lines log nothing.
    EXPECT_EQ("", third.text());
}

TEST(PanelSet, SettingsOfEachRoutineAreAskedForOncePerSide) {
    struct Case {
        const char* ribbon;
        int imageType;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {"YMCKO",
         IMAGE_TYPE_COLOR,
         {"Error retrieving device options YMC under K, code = e2000001",
          "Error retrieving black treshold value, code = e2000001"}},
        {"KF",
         IMAGE_TYPE_F_PANEL,
         {"Error retrieving device options invert F panel, code = e2000001"}},
    };
    for (const Case& c : cases) {
        auto props = SnapshotBuilder("Imaging", fixtureXml())
                         .set(C::Card, P::Size, "Tiny")
                         .set(C::DeviceOptions, P::RibbonType, c.ribbon)
                         .set(C::Hidden, P::PrintLineWidthStandard, 48u)
                         .set(C::Hidden, P::PrintLineRightOverhang, 2u)
                         .build();
        // Side 0 is the front and side 1 the back. Each side is a fresh set, and each must ask
        // again for its own settings.
        for (int side = 0; side < 2; ++side) {
            PanelSet set;
            StderrCapture capture;
            capture.allowErrors();
            set.initialize(props, side == 1);
            std::string log = capture.text();
            for (const char* message : c.messages) {
                // These settings belong to a routine, so initialize must not ask for them.
                EXPECT_EQ(std::string::npos, log.find(message)) << message << "\n" << log;
            }
            TestPrintLine line = TestPrintLine::rgb(c.imageType, kImageWidth, 0, 0, 0);
            StderrCapture again;
            again.allowErrors();
            set.appendLine(line.get());
            log = again.text();
            for (const char* message : c.messages) {
                // The routine's first line asks for each of its settings, logging each one as
                // absent.
                EXPECT_NE(std::string::npos, log.find(message)) << message << "\n" << log;
            }
            StderrCapture third;
            third.allowErrors();
            set.appendLine(line.get());
            // The second line of the same type asks for nothing more.
            EXPECT_EQ("", third.text()) << c.ribbon;
        }
    }
}
