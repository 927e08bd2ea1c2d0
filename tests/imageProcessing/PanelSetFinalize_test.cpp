// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CaughtError.h"
#include "FinishingFixture.h"
#include "HeatHistoryReference.h"
#include "PanelSet.h"
#include "StderrCapture.h"
#include "TestPrintLine.h"

using namespace finishing;

namespace {

// Ids of the fixture's panels.
constexpr int kYellow = 1, kMagenta = 2, kCyan = 3, kBlack = 4, kOverlay = 5, kFluorescent = 6;
// The inhibit panel's id, 7, is used as a literal in InhibitPanelsTakeTheResinPass.
constexpr int kErase = 8, kHeatSeal = 9;

// Initializes the set with false, which selects the front side; the back-side test calls
// initialize with true.
struct Side {
    PanelSet set;
    explicit Side(const boost::shared_ptr<Properties>& props) { set.initialize(props, false); }
    // Dereferences without a check, so use it only for ids the side's ribbon has; callers that may
    // ask for a missing id use panelWithId and test for nullptr.
    Panel& panel(int id) { return *panelWithId(set, id); }
    // Sets one print-area mask pixel: column x of the panel, on the first image line.
    void maskAt(int x) {
        std::vector<unsigned char> bytes(imaging::kImageWidth, 0);
        bytes[static_cast<std::size_t>(x - imaging::kImageLeft)] = 1;
        TestPrintLine mask = TestPrintLine::bytes(IMAGE_TYPE_PRINT_AREA_MASK, bytes);
        set.appendLine(mask.get());
    }
};

// Positions of the image area, and which of them hold `value`.
bool areaHolds(const Panel& panel, uint8_t value) {
    for (int y = 0; y < kLines; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inside = y >= imaging::kImageTop && y < imaging::kImageBottom &&
                          x >= imaging::kImageLeft && x < imaging::kImageRight;
            if (panel.getPixel(y, x) != (inside ? value : 0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The cases fit a fill of 128 plus the offset, clamped to 0..255: offset 0 gives 128, 200 gives
// 328, clamped to 255, and -200 or -128 give 0. A fill of 0 leaves the overlay blank.
TEST(PanelSetFinalize, OverlayFillIsHeatPlusOffsetHeldToTheHeatRange) {
    struct Case {
        int offset;
        uint8_t fill;
        bool blank;
    };
    const Case cases[] = {{0, 128, false}, {200, 255, false}, {-200, 0, true}, {-128, 0, true}};
    for (const Case& c : cases) {
        SnapshotBuilder props = snapshot("KO");
        props.set(C::ImageColor, P::OverlayHeatOffset, c.offset);
        Side side(props);
        side.set.finalizePanels();
        EXPECT_TRUE(areaHolds(side.panel(kOverlay), c.fill)) << c.offset;
        EXPECT_EQ(c.blank, side.panel(kOverlay).isBlank()) << c.offset;
    }
}

// With the PrintOnly exclusion the overlay gets no fill at all, not just a fill of 0.
TEST(PanelSetFinalize, PrintOnlyLeavesTheOverlayBlank) {
    SnapshotBuilder props = snapshot("KO");
    props.set(C::DeviceOptions, P::ExclusionAreaFront, "PrintOnly");
    Side side(props);
    side.set.finalizePanels();
    EXPECT_TRUE(side.panel(kOverlay).isBlank());
}

// An erase offset of -55 yields a fill of 200 over the image area.
TEST(PanelSetFinalize, FillsOfEraseAndHeatSeal) {
    {
        SnapshotBuilder props = snapshot("Erase");
        props.set(C::ImageColor, P::EraseHeatOffset, -55);
        Side side(props);
        side.set.finalizePanels();
        EXPECT_TRUE(areaHolds(side.panel(kErase), 200));
    }
    {
        // The heat-seal value is taken modulo 256, without clamping and without offset.
        SnapshotBuilder props = snapshot("KOH");
        // 300 taken modulo 256 is 44, the fill expected below.
        props.set(C::Hidden, P::HeatSealHeatValue, 300u);
        Side side(props);
        side.set.finalizePanels();
        EXPECT_TRUE(areaHolds(side.panel(kHeatSeal), 44));
    }
}

TEST(PanelSetFinalize, PrintAreaMaskKeepsEveryFillOff) {
    for (const char* ribbon : {"KOH", "Erase"}) {
        SnapshotBuilder props = snapshot(ribbon);
        // The mask counts even when the separation does not use it.
        props.set(C::DeviceOptions, P::ExclusionAreaFront, "OverlayOnly");
        Side side(props);
        side.maskAt(13);
        side.set.finalizePanels();
        for (int id : {kOverlay, kHeatSeal, kErase}) {
            Panel* panel = panelWithId(side.set, id);
            if (panel == nullptr) {
                continue;
            }
            EXPECT_EQ(0, panel->getPixel(imaging::kImageTop, 13)) << ribbon << " " << id;
            EXPECT_NE(0, panel->getPixel(imaging::kImageTop, 12)) << ribbon << " " << id;
            EXPECT_NE(0, panel->getPixel(imaging::kImageTop + 1, 13)) << ribbon << " " << id;
        }
    }
}

// Every pixel of the fill against the rule written out pixel by pixel, with a random mask over
// all image lines and columns.
TEST(PanelSetFinalize, FillKeepsExactlyTheMaskedPixels) {
    SnapshotBuilder props = snapshot("KO");
    props.set(C::DeviceOptions, P::ExclusionAreaFront, "OverlayOnly");
    Side side(props);
    // The fixed seed keeps the mask the same on every run. About one byte in three gets a value
    // from 1 to 255, so any non-zero mask value, not only 1, must clear the fill.
    std::mt19937 random(5);
    std::vector<std::vector<unsigned char>> masks;
    for (int y = imaging::kImageTop; y < imaging::kImageBottom; ++y) {
        std::vector<unsigned char> bytes(imaging::kImageWidth);
        for (unsigned char& value : bytes) {
            value = random() % 3 == 0 ? static_cast<unsigned char>(1 + random() % 255) : 0;
        }
        TestPrintLine mask = TestPrintLine::bytes(IMAGE_TYPE_PRINT_AREA_MASK, bytes);
        side.set.appendLine(mask.get());
        // masks[y - kImageTop] holds the mask of image line y for the check below.
        masks.push_back(bytes);
    }
    side.set.finalizePanels();
    const Panel& overlay = side.panel(kOverlay);
    for (int y = 0; y < kLines; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = y >= imaging::kImageTop && y < imaging::kImageBottom &&
                                x >= imaging::kImageLeft && x < imaging::kImageRight;
            const bool masked =
                inside && masks[static_cast<std::size_t>(y - imaging::kImageTop)]
                               [static_cast<std::size_t>(x - imaging::kImageLeft)] != 0;
            // Inside the image area an unmasked pixel holds the overlay fill of 128; a masked
            // pixel, or any pixel outside the area, holds 0.
            EXPECT_EQ(overlay.getPixel(y, x), inside && !masked ? 128 : 0) << y << " " << x;
        }
    }
}

// Turning ResinScramble on gives the KO ribbon two more panels, four in all. When the black resin
// panel is still blank at finalize, both are removed, leaving black and overlay. A single inked
// black pixel keeps all four, with black and overlay still first.
TEST(PanelSetFinalize, ScramblePanelsGoWhenTheResinPanelIsBlank) {
    for (bool printed : {false, true}) {
        SnapshotBuilder props = snapshot("KO");
        props.set(C::DeviceOptions, P::ResinScramble, true);
        Side side(props);
        ASSERT_EQ(4, side.set.getPanelCount());
        if (printed) {
            side.panel(kBlack).setPixel(5, 20, 255);
        }
        side.set.finalizePanels();
        EXPECT_EQ(printed ? 4 : 2, side.set.getPanelCount());
        EXPECT_EQ(kBlack, side.set.getPanel(0)->getId());
        EXPECT_EQ(kOverlay, side.set.getPanel(1)->getId());
    }
}

// Data lines 5..10: without top-of-form support only the last data line moves; with it, a
// one-resin side and a half panel also start at their first data line.
TEST(PanelSetFinalize, DataLineBoundsAndTopOfFormTrimming) {
    struct Case {
        const char* ribbon;
        bool topOfForm;
        int id;
        int last; // last data line written
        int expectedFirst;
        int expectedLast;
    };
    const Case cases[] = {
        {"YMC", false, kCyan, 10, 0, 10},   {"YMC", true, kCyan, 10, 0, 10},
        {"KO", false, kBlack, 10, 0, 10},   {"KO", true, kBlack, 10, 5, 10},
        {"HalfO", true, kBlack, 17, 5, 11}, {"HalfO", false, kBlack, 17, 0, 6},
        {"HalfO", true, kCyan, 10, 0, 10},
    };
    for (const Case& c : cases) {
        SnapshotBuilder props = snapshot(c.ribbon);
        // Switches top-of-form support for each case.
        props.set(C::Hidden, P::PanelTOFSupport, c.topOfForm);
        Side side(props);
        fillLines(side.panel(c.id), 5, c.last, 20, 22, 255);
        side.set.finalizePanels();
        EXPECT_EQ(c.expectedFirst, side.panel(c.id).getIdxFirstDataLine()) << c.ribbon;
        EXPECT_EQ(c.expectedLast, side.panel(c.id).getIdxLastDataLine()) << c.ribbon;
    }
    // Panels that are no image panels keep their whole length.
    Side side(snapshot("KO"));
    side.set.finalizePanels();
    EXPECT_EQ(0, side.panel(kOverlay).getIdxFirstDataLine());
    EXPECT_EQ(kLines - 1, side.panel(kOverlay).getIdxLastDataLine());
}

// Only dye-sub panels are mapped, and the yellow, magenta and cyan tables differ: 1 becomes 17, 29
// and 30 respectively. 255 stays 255 in all three, and yellow maps 128 to 124. The resin black
// pixel keeps 1, and the overlay fill is untouched.
TEST(PanelSetFinalize, LinearisationMapsTheDataLinesOfDyeSubPanels) {
    SnapshotBuilder props = snapshot("YMCKO");
    props.set(C::Hidden, P::LinearizationTableSupport, true);
    Side side(props);
    for (int id : {kYellow, kMagenta, kCyan}) {
        side.panel(id).setPixel(5, 20, 1);
        side.panel(id).setPixel(7, 21, 255);
        side.panel(id).setPixel(7, 22, 128);
    }
    side.panel(kBlack).setPixel(5, 20, 1);
    side.set.finalizePanels();
    EXPECT_EQ(17, side.panel(kYellow).getPixel(5, 20));
    EXPECT_EQ(29, side.panel(kMagenta).getPixel(5, 20));
    EXPECT_EQ(30, side.panel(kCyan).getPixel(5, 20));
    EXPECT_EQ(124, side.panel(kYellow).getPixel(7, 22));
    for (int id : {kYellow, kMagenta, kCyan}) {
        EXPECT_EQ(255, side.panel(id).getPixel(7, 21));
    }
    EXPECT_EQ(1, side.panel(kBlack).getPixel(5, 20)); // resin is not linearised
    EXPECT_TRUE(areaHolds(side.panel(kOverlay), 128));
}

// With KOverFPanelPreHeatOff true and ThermalHistorySupport false, a black pixel under fluorescent
// ink inside the image area is set to 1. Any other combination leaves it at 0. The fluorescent
// pixel in column 9 lies left of the image area (column 10), so black stays 0 there in every case.
TEST(PanelSetFinalize, BlackPreHeatUnderFluorescent) {
    struct Case {
        bool preHeat;
        bool heatHistory;
        uint8_t expected;
    };
    const Case cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SnapshotBuilder props = snapshot("KF");
        props.set(C::Hidden, P::KOverFPanelPreHeatOff, c.preHeat)
            .set(C::Hidden, P::ThermalHistorySupport, c.heatHistory);
        Side side(props);
        side.panel(kFluorescent).setPixel(3, 20, 50);
        side.panel(kFluorescent).setPixel(3, 9, 50); // outside the image area
        side.set.finalizePanels();
        EXPECT_EQ(c.expected, side.panel(kBlack).getPixel(3, 20)) << c.preHeat << c.heatHistory;
        EXPECT_EQ(0, side.panel(kBlack).getPixel(3, 21));
        EXPECT_EQ(0, side.panel(kBlack).getPixel(3, 9));
    }
    // Black already printing is left as it is.
    SnapshotBuilder props = snapshot("KF");
    props.set(C::Hidden, P::KOverFPanelPreHeatOff, true);
    Side side(props);
    side.panel(kFluorescent).setPixel(3, 20, 50);
    side.panel(kBlack).setPixel(3, 20, 255);
    side.set.finalizePanels();
    EXPECT_EQ(255, side.panel(kBlack).getPixel(3, 20));
}

// Unweighted margin from the card's left edge (column 6) back to the left offset (1); the
// overlay panel, filled and so not blank, is not handed to the compensation.
TEST(PanelSetFinalize, WrinkleCompensationHeatsTheMarginOfDyeSubPanels) {
    // The arguments set the wrinkle-compensation properties for this case, the 1 being the left
    // offset the margin runs back to.
    SnapshotBuilder props = snapshot("YMCKO");
    addWrinkleCompensationParameters(props, true, false, 4, 1, 100);
    Side side(props);
    fillLines(side.panel(kCyan), 3, 4, imaging::kImageLeft, imaging::kImageRight, 255);
    fillLines(side.panel(kBlack), 3, 4, imaging::kImageLeft, imaging::kImageRight, 255);
    side.set.finalizePanels();
    // For a 48-dot line as in the imaging fixture, cardWidth is 42, so expected is (32*255*100 +
    // 50*42) / (100*42) = 818100 / 4200 = 194. That is the line's ink averaged over the card
    // width, rounded; the "+ 50 * cardWidth" term does the rounding.
    const int cardWidth = kWidth - imaging::kPageLeft;
    const int expected = (imaging::kImageWidth * 255 * 100 + 50 * cardWidth) / (100 * cardWidth);
    // Margin columns 1..5 of the cyan dye-sub panel get the value while column 0, left of the
    // offset, stays 0. The black resin panel gets no margin heat.
    for (int x = 0; x < imaging::kPageLeft; ++x) {
        EXPECT_EQ(x == 0 ? 0 : expected, side.panel(kCyan).getPixel(3, x)) << x;
        EXPECT_EQ(0, side.panel(kBlack).getPixel(3, x)) << x;
    }
    // Data lines without ink get a margin of 0.
    EXPECT_EQ(0, side.panel(kCyan).getPixel(2, 3));
    EXPECT_TRUE(side.panel(kYellow).isBlank());
}

// Heat history corrects the panels with data from the image area's left edge and leaves blank
// panels and the overlay alone.
TEST(PanelSetFinalize, HeatHistoryCorrectsPanelsWithData) {
    SnapshotBuilder props = snapshot("YMCKO");
    props.set(C::Hidden, P::ThermalHistorySupport, true);
    Side side(props);
    Panel& cyan = side.panel(kCyan);
    for (int y = 4; y < 9; ++y) {
        for (int x = imaging::kImageLeft; x < imaging::kImageRight; ++x) {
            // The varied pattern makes a mistake at any single pixel show up in the comparison.
            cyan.setPixel(y, x, static_cast<uint8_t>((x * 37 + y * 11) & 0xFF));
        }
    }
    std::vector<uint8_t> expected = pixelsOf(cyan);
    referenceHeatHistory(HeatHistoryParameters::sample(), 2, false, expected, kWidth, 0, 8,
                         imaging::kImageLeft);
    side.set.finalizePanels();
    EXPECT_EQ(expected, pixelsOf(cyan));
    EXPECT_TRUE(side.panel(kYellow).isBlank());
    EXPECT_TRUE(side.panel(kBlack).isBlank());
    EXPECT_TRUE(areaHolds(side.panel(kOverlay), 128));
}

TEST(PanelSetFinalize, InhibitPanelsTakeTheResinPass) {
    SnapshotBuilder props = snapshot("KI");
    props.set(C::Hidden, P::ThermalHistorySupport, true);
    Side side(props);
    Panel& inhibit = side.panel(7);
    fillLines(inhibit, 4, 6, 20, 24, 255);
    std::vector<uint8_t> expected = pixelsOf(inhibit);
    referenceHeatHistory(HeatHistoryParameters::sample(), 2, true, expected, kWidth, 0, kLines - 1,
                         imaging::kImageLeft);
    side.set.finalizePanels();
    EXPECT_EQ(expected, pixelsOf(inhibit));
}

// On a split ribbon the back side of a ribbon without split panels has no panels at all: heat
// history has nothing to correct and does not even read its parameters (here unusable ones).
TEST(PanelSetFinalize, HeatHistoryOnASideWithoutPanelsDoesNothing) {
    // A denominator of 0 makes finalize fail on a side that has panels (see the next test). The
    // back side of a split YMCKO ribbon has none, so no exception and an empty stderr show the
    // parameters are never read.
    HeatHistoryParameters bad = HeatHistoryParameters::sample();
    bad.compDen = 0;
    SnapshotBuilder props = snapshot("YMCKO");
    props.set(C::Hidden, P::ThermalHistorySupport, true)
        .set(C::DeviceOptions, P::DualSided, true)
        .set(C::DeviceOptions, P::SplitRibbon, true);
    addHeatHistoryParameters(props, C::HeatHistoryStandard, bad);
    PanelSet back;
    back.initialize(props, true);
    ASSERT_EQ(0, back.getPanelCount());
    StderrCapture capture;
    EXPECT_NO_THROW(back.finalizePanels());
    EXPECT_EQ("", capture.text());
}

// Each broken setup fails with ERROR_PROP_NOT_FOUND; only the CRIT log line tells them apart.
TEST(PanelSetFinalize, MissingOrUnusableCorrectionParametersFailThePage) {
    // Wrinkle compensation on, one of its parameters missing.
    {
        SnapshotBuilder props = imagingSnapshot(fixtureXml(), "YMCKO");
        // The last argument names the property left out. Cyan gets one inked pixel because blank
        // panels are not handed to the compensation.
        addWrinkleCompensationParameters(props, true, true, 4, 1, 50, P::WrinkleCompLevel);
        Side side(props);
        side.panel(kCyan).setPixel(5, 20, 9);
        CaughtError error = catchRdfError([&] { side.set.finalizePanels(); });
        EXPECT_EQ(ERROR_PROP_NOT_FOUND.code, error.code);
        EXPECT_NE(std::string::npos,
                  error.log.find("CRIT: Failed to retrieve wrinkle compensation properties!"));
    }
    // Heat history on, a parameter missing.
    {
        SnapshotBuilder props = imagingSnapshot(fixtureXml(), "YMCKO");
        props.set(C::Hidden, P::ThermalHistorySupport, true);
        // ThermalHistoryInitValueResin is left out. No ink is written, yet finalize still fails,
        // so the parameters are read whenever the side has panels.
        addHeatHistoryParameters(props, C::HeatHistoryStandard, HeatHistoryParameters::sample(),
                                 P::ThermalHistoryInitValueResin);
        Side side(props);
        CaughtError error = catchRdfError([&] { side.set.finalizePanels(); });
        EXPECT_EQ(ERROR_PROP_NOT_FOUND.code, error.code);
        EXPECT_NE(std::string::npos,
                  error.log.find("CRIT: Failed to retrieve heat history parameters from "
                                 "properties!"));
    }
    // Heat history on, a denominator of 0.
    {
        // A denominator of 0 is reported with the same code as a missing property, but with its
        // own log line.
        HeatHistoryParameters bad = HeatHistoryParameters::sample();
        bad.compDen = 0;
        SnapshotBuilder props = snapshot("YMCKO");
        props.set(C::Hidden, P::ThermalHistorySupport, true);
        addHeatHistoryParameters(props, C::HeatHistoryStandard, bad);
        Side side(props);
        CaughtError error = catchRdfError([&] { side.set.finalizePanels(); });
        EXPECT_EQ(ERROR_PROP_NOT_FOUND.code, error.code);
        EXPECT_NE(std::string::npos, error.log.find("CRIT: Unusable heat history parameter"));
    }
}

// With every correction switched on and every parameter present, finalize writes nothing to
// stderr.
TEST(PanelSetFinalize, QuietWithEverySettingPresent) {
    SnapshotBuilder props = snapshot("YMCKO");
    props.set(C::Hidden, P::ThermalHistorySupport, true)
        .set(C::Hidden, P::LinearizationTableSupport, true);
    addWrinkleCompensationParameters(props, true, true, 4, 1, 50);
    Side side(props);
    side.panel(kCyan).setPixel(5, 20, 9);
    StderrCapture capture;
    side.set.finalizePanels();
    EXPECT_EQ("", capture.text());
}
