#include <gtest/gtest.h>

#include <vector>

#include "DyeSubLinearization.h"

TEST(DyeSubLinearization, TablesAtTheirKnownPoints) {
    struct Case {
        EnumPanelColor::PanelColor color;
        int first[4];
        int at223;
    };
    const Case cases[] = {{EnumPanelColor::Yellow, {0, 17, 20, 22}, 223},
                          {EnumPanelColor::Magenta, {0, 29, 32, 34}, 222},
                          {EnumPanelColor::Cyan, {0, 30, 34, 36}, 222},
                          {EnumPanelColor::Black, {0, 29, 32, 34}, 222},
                          {EnumPanelColor::Color, {0, 29, 32, 34}, 222}};
    for (const Case& c : cases) {
        const uint8_t* table = DyeSubLinearization::tableFor(c.color);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.first[i], table[i]) << c.color << " entry " << i;
        }
        EXPECT_EQ(c.at223, table[223]) << c.color;
        for (int v = 224; v < 256; ++v) {
            EXPECT_EQ(v, table[v]) << c.color;
        }
        for (int v = 1; v < 256; ++v) {
            EXPECT_LE(table[v - 1], table[v]) << c.color << " rises at " << v;
        }
    }
    EXPECT_EQ(124, DyeSubLinearization::abLinearizationTableY[128]);
    EXPECT_EQ(130, DyeSubLinearization::abLinearizationTableM[128]);
    EXPECT_EQ(138, DyeSubLinearization::abLinearizationTableC[128]);
}

TEST(DyeSubLinearization, MapsOnlyTheGivenLines) {
    std::vector<uint8_t> pixels = {1, 1, 1, 255, 1, 0, 1, 1, 1};
    DyeSubLinearization linearization;
    linearization.applyToBitmap(pixels.data(), 3, 1, 1, EnumPanelColor::Cyan);
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 255, 30, 0, 1, 1, 1}), pixels);
}
