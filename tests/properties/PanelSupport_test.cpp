// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <stdexcept>

#include "PanelSupport.h"

// A fresh panel reads zero for its device id and length, Unknown for color and composition, and
// has no options. Setters replace values, negative ids included, and addOption appends in call
// order.
TEST(PanelSupportTest, DefaultsAndSetters) {
    PanelSupport panel;
    EXPECT_EQ(panel.getDeviceId(), 0);
    EXPECT_EQ(panel.getColor(), EnumPanelColor::Unknown);
    EXPECT_EQ(panel.getComposition(), EnumPanelComposition::Unknown);
    EXPECT_EQ(panel.getOptionCount(), 0u);
    EXPECT_EQ(panel.getPanelLength(), 0.0);

    panel.setDeviceId(-4);
    panel.setColor(EnumPanelColor::Fluorescent);
    panel.setComposition(EnumPanelComposition::HeatSeal);
    panel.setPanelLength(1.2);
    panel.addOption(EnumPanelOption::Half);
    panel.addOption(EnumPanelOption::Split);
    EXPECT_EQ(panel.getDeviceId(), -4);
    EXPECT_EQ(panel.getColor(), EnumPanelColor::Fluorescent);
    EXPECT_EQ(panel.getComposition(), EnumPanelComposition::HeatSeal);
    EXPECT_EQ(panel.getPanelLength(), 1.2);
    ASSERT_EQ(panel.getOptionCount(), 2u);
    EXPECT_EQ(panel.getOption(0), EnumPanelOption::Half);
    EXPECT_EQ(panel.getOption(1), EnumPanelOption::Split);
}

// A copy gets its own option list, so an option added to the copy leaves the original's count at
// one.
TEST(PanelSupportTest, CopiesAreIndependent) {
    PanelSupport original;
    original.addOption(EnumPanelOption::Split);
    PanelSupport copy = original;
    copy.addOption(EnumPanelOption::Half);
    EXPECT_EQ(original.getOptionCount(), 1u);
    EXPECT_EQ(copy.getOptionCount(), 2u);
}

// getOption checks its index and throws std::out_of_range past the end, on an empty list too. An
// Unknown option is still stored and counted.
TEST(PanelSupportTest, OptionPastTheEndIsOutOfRange) {
    PanelSupport panel;
    EXPECT_THROW(panel.getOption(0), std::out_of_range);
    panel.addOption(EnumPanelOption::Unknown);
    EXPECT_EQ(panel.getOption(0), EnumPanelOption::Unknown);
    EXPECT_THROW(panel.getOption(1), std::out_of_range);
}
