// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "CaughtError.h"
#include "DyeSubLinearization.h"
#include "FinishingFixture.h"
#include "HeatHistory.h"
#include "Panel.h"
#include "PanelSupport.h"
#include "StderrCapture.h"
#include "WrinkleCompensation.h"

using namespace finishing;

namespace {

// A panel of the given media with its support description filled in.
Panel makePanel(EnumPanelComposition::PanelComposition composition,
                EnumPanelColor::PanelColor color, int lines = 6, int width = 16) {
    // The third constructor argument is 0 here. In the test below, the value 10 there lets values
    // up to 10 leave a panel blank.
    Panel panel(lines, width, 0, 0, false);
    PanelSupport support;
    support.setComposition(composition);
    support.setColor(color);
    panel.setPanelSupport(support);
    return panel;
}

// One snapshot holds the settings for both heat history and wrinkle compensation: thermal history
// version 2, the sample standard heat history parameters, and the wrinkle compensation parameters.
boost::shared_ptr<Properties> correctionSnapshot() {
    SnapshotBuilder builder;
    builder.set(C::Hidden, P::ThermalHistoryVersion, 2u);
    addHeatHistoryParameters(builder, C::HeatHistoryStandard, HeatHistoryParameters::sample());
    addWrinkleCompensationParameters(builder, true, false, 4, 0, 100);
    return builder.build();
}

} // namespace

TEST(PanelWrites, LineWritesFollowTheBlankRule) {
    Panel panel(3, 8, 10, 0, false);
    const unsigned char low[4] = {1, 10, 5, 0};
    // The four values land in columns 2 to 5. None is above 10, so the panel stays blank, though
    // pixel (0, 3) still stores 10.
    panel.setLinePixels(0, 2, low, 4);
    EXPECT_TRUE(panel.isBlank());
    EXPECT_EQ(10, panel.getPixel(0, 3));
    const unsigned char high[3] = {0, 11, 0};
    // Columns 6 and 7 take 0 and 11, and the third value, which would go to column 8, is dropped.
    // The 11 makes the panel non-blank.
    panel.setLinePixels(1, 6, high, 3); // the last value falls past the line
    EXPECT_FALSE(panel.isBlank());
    EXPECT_EQ(11, panel.getPixel(1, 7));
    // Zeros written later leave the line non-blank.
    const unsigned char zeros[8] = {};
    panel.setLinePixels(1, 0, zeros, 8);
    EXPECT_FALSE(panel.isBlank());
    // Columns before the line are dropped too.
    panel.setLinePixels(2, -2, high, 3);
    EXPECT_EQ(0, panel.getPixel(2, 0));
    panel.updateIdxFirstAndLastDataLine();
    EXPECT_EQ(1, panel.getIdxFirstDataLine());
    EXPECT_EQ(1, panel.getIdxLastDataLine());
}

TEST(CorrectionsOnPanels, BlankPanelsAreLeftAlone) {
    HeatHistory history(correctionSnapshot(), 16);
    WrinkleCompensation wrinkle(correctionSnapshot());
    DyeSubLinearization linearization;
    for (auto composition : {EnumPanelComposition::DyeSub, EnumPanelComposition::Resin,
                             EnumPanelComposition::Overlay}) {
        Panel panel = makePanel(composition, EnumPanelColor::Cyan);
        StderrCapture capture;
        history.apply(&panel, 0);
        wrinkle.apply(&panel, 4);
        linearization.apply(&panel);
        // A blank panel of any of the three media gives no log output, stays blank and keeps all
        // 96 pixels at 0. This includes overlay, which is refused once it holds data.
        EXPECT_EQ("", capture.text());
        EXPECT_TRUE(panel.isBlank());
        EXPECT_EQ(std::vector<uint8_t>(6 * 16, 0), pixelsOf(panel));
    }
}

TEST(CorrectionsOnPanels, PanelsOfOtherMediaAreRefused) {
    Panel overlay = makePanel(EnumPanelComposition::Overlay, EnumPanelColor::None);
    // One pixel makes the overlay non-blank, so each correction has to check its media.
    overlay.setPixel(2, 5, 128);
    HeatHistory history(correctionSnapshot(), 16);
    WrinkleCompensation wrinkle(correctionSnapshot());
    DyeSubLinearization linearization;

    CaughtError heat = catchRdfError([&] { history.apply(&overlay, 0); });
    EXPECT_EQ(ERROR_PANEL_MEDIA_UNKNOWN.code, heat.code);
    EXPECT_NE(std::string::npos,
              heat.log.find("CRIT: Panel media neither resin, heatseal nor dyesub!"));
    CaughtError margin = catchRdfError([&] { wrinkle.apply(&overlay, 4); });
    EXPECT_EQ(ERROR_PANEL_MEDIA_UNKNOWN.code, margin.code);
    EXPECT_NE(std::string::npos,
              margin.log.find("CRIT: Panel media neither resin, heatseal nor dyesub!"));
    Panel resin = makePanel(EnumPanelComposition::Resin, EnumPanelColor::Black);
    // Linearization takes only dye-sub media, so a non-blank resin panel is refused.
    resin.setPixel(2, 5, 255);
    CaughtError table = catchRdfError([&] { linearization.apply(&resin); });
    EXPECT_EQ(ERROR_PANEL_MEDIA_UNKNOWN.code, table.code);
    EXPECT_NE(std::string::npos, table.log.find("CRIT: Panel not a dye sub media!"));
}

// Resin, resin-scramble and heat-seal panels pass wrinkle compensation unchanged.
TEST(CorrectionsOnPanels, WrinkleCompensationSkipsResinLikePanels) {
    WrinkleCompensation wrinkle(correctionSnapshot());
    for (auto composition : {EnumPanelComposition::Resin, EnumPanelComposition::ResinScramble,
                             EnumPanelComposition::HeatSeal}) {
        Panel panel = makePanel(composition, EnumPanelColor::Black);
        fillLines(panel, 0, 5, 4, 16, 255);
        // Each panel's pixels are copied before compensation and compared afterwards.
        std::vector<uint8_t> before = pixelsOf(panel);
        wrinkle.apply(&panel, 4);
        EXPECT_EQ(before, pixelsOf(panel)) << composition;
    }
    Panel dyeSub = makePanel(EnumPanelComposition::DyeSub, EnumPanelColor::Magenta);
    fillLines(dyeSub, 0, 5, 4, 16, 255);
    wrinkle.apply(&dyeSub, 4);
    EXPECT_EQ(255, dyeSub.getPixel(3, 0));
}
