// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ByteTableMap.h"
#include "DyeSubLinearization.h"

TEST(DyeSubLinearization, TablesAtTheirKnownPoints) {
    // Known points of each colour's table: its first four entries and its entry at 223.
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
        // The table is indexed directly by pixel value, so each byte from 0 to 255 reads one
        // entry.
        const uint8_t* table = DyeSubLinearization::tableFor(c.color);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.first[i], table[i]) << c.color << " entry " << i;
        }
        EXPECT_EQ(c.at223, table[223]) << c.color;
        // From 224 upward every table returns the value unchanged.
        for (int v = 224; v < 256; ++v) {
            EXPECT_EQ(v, table[v]) << c.color;
        }
        // No table ever falls from one entry to the next.
        for (int v = 1; v < 256; ++v) {
            EXPECT_LE(table[v - 1], table[v]) << c.color << " rises at " << v;
        }
    }
    // The per-dye tables are also reachable by name, and their entries at 128 differ from one
    // another.
    EXPECT_EQ(124, DyeSubLinearization::abLinearizationTableY[128]);
    EXPECT_EQ(130, DyeSubLinearization::abLinearizationTableM[128]);
    EXPECT_EQ(138, DyeSubLinearization::abLinearizationTableC[128]);
}

TEST(DyeSubLinearization, MapsOnlyTheGivenLines) {
    std::vector<uint8_t> pixels = {1, 1, 1, 255, 1, 0, 1, 1, 1};
    DyeSubLinearization linearization;
    // The arguments after the pixels are the line width, the first and last line (both inclusive)
    // and the colour.
    linearization.applyToBitmap(pixels.data(), 3, 1, 1, EnumPanelColor::Cyan);
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 255, 30, 0, 1, 1, 1}), pixels);
}

// Every byte value in every position of the vector stretches and of the rest, through a random
// table, out of place and in place.
TEST(DyeSubLinearization, TableMapOfEveryValueAndLength) {
    // A fixed seed keeps the random table and inputs the same on every run, so a failure repeats.
    std::mt19937 random(3);
    uint8_t table[256];
    for (uint8_t& entry : table) {
        entry = static_cast<uint8_t>(random());
    }
    // Zero, then lengths just below, at and above 32 and 64, and lengths that leave a remainder
    // after them.
    for (int count : {0, 1, 31, 32, 33, 63, 64, 100, 256, 300}) {
        std::vector<uint8_t> in(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            in[static_cast<std::size_t>(i)] =
                static_cast<uint8_t>(count == 256 ? i : static_cast<int>(random()));
        }
        std::vector<uint8_t> expected(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expected[i] = table[in[i]];
        }
        std::vector<uint8_t> out(in.size(), 0);
        mapThroughTable(table, in.data(), out.data(), count);
        EXPECT_EQ(expected, out) << count;
        // Input and output are the same buffer here: each byte must be read before its slot is
        // overwritten.
        mapThroughTable(table, in.data(), in.data(), count);
        EXPECT_EQ(expected, in) << count << " in place";
    }
}

TEST(DyeSubLinearization, BitmapMappedPixelByPixelThroughItsColoursTable) {
    std::mt19937 random(4);
    const int width = 75;
    const int lines = 6;
    for (auto color : {EnumPanelColor::Yellow, EnumPanelColor::Magenta, EnumPanelColor::Cyan}) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width * lines));
        for (uint8_t& value : pixels) {
            value = static_cast<uint8_t>(random());
        }
        std::vector<uint8_t> expected = pixels;
        const uint8_t* table = DyeSubLinearization::tableFor(color);
        for (std::size_t i = width; i < static_cast<std::size_t>(width * (lines - 1)); ++i) {
            expected[i] = table[pixels[i]];
        }
        DyeSubLinearization linearization;
        linearization.applyToBitmap(pixels.data(), width, 1, lines - 2, color);
        EXPECT_EQ(expected, pixels) << color;
    }
}
