// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "Panel.h"

namespace {

using Color = EnumPanelColor::PanelColor;
using Composition = EnumPanelComposition::PanelComposition;

// Builds a 4-line, 4-column, back-side panel at ribbon index 2, described by the given colour,
// composition and device id. The classification and description tests read these values back.
Panel panelOf(Color color, Composition composition, int deviceId = 0) {
    PanelSupport support;
    support.setColor(color);
    support.setComposition(composition);
    support.setDeviceId(deviceId);
    Panel panel(4, 4, 0, 2, true);
    panel.setPanelSupport(support);
    return panel;
}

// Marks the given lines non-blank.
void writeLines(Panel& panel, std::initializer_list<int> lines) {
    // The value 1 is above the blank threshold 0 of the two-argument constructor, so each listed
    // line becomes a data line.
    for (int line : lines) {
        panel.setPixel(line, 0, 1);
    }
}

} // namespace

// The two-argument constructor makes a mask: front side, ribbon index 0, unknown colour, and data
// lines spanning the whole panel.
TEST(PanelTest, ConstructorsSetEveryField) {
    Panel mask(10, 6);
    EXPECT_EQ(mask.getLineCount(), 10);
    EXPECT_EQ(mask.getLineWidth(), 6);
    EXPECT_EQ(mask.getRibbonIndex(), 0);
    EXPECT_FALSE(mask.isBackSide());
    EXPECT_FALSE(mask.isHalfPanel());
    EXPECT_EQ(mask.getIdxFirstDataLine(), 0);
    // Before any update the last data line is lineCount - 1, here 10 - 1 = 9.
    EXPECT_EQ(mask.getIdxLastDataLine(), 9);
    EXPECT_EQ(mask.getColor(), EnumPanelColor::Unknown);
    EXPECT_EQ(mask.getId(), 0);
    EXPECT_TRUE(mask.isBlank());
    // Any value above 0 is printed on a mask.
    mask.setPixel(3, 0, 1);
    EXPECT_FALSE(mask.isBlank());

    // The third argument acts as a blank threshold: writing 40 leaves the panel blank, while 41
    // does not.
    Panel ribbonPanel(5, 3, 40, 7, true);
    EXPECT_EQ(ribbonPanel.getRibbonIndex(), 7);
    EXPECT_TRUE(ribbonPanel.isBackSide());
    EXPECT_EQ(ribbonPanel.getIdxLastDataLine(), 4);
    ribbonPanel.setPixel(0, 0, 40);
    EXPECT_TRUE(ribbonPanel.isBlank());
    ribbonPanel.setPixel(0, 0, 41);
    // Writing 0 back does not make the panel blank again. isBlank reports whether a value above
    // the threshold was ever written, not what the pixels hold now.
    ribbonPanel.setPixel(0, 0, 0);
    EXPECT_FALSE(ribbonPanel.isBlank());
}

TEST(PanelTest, ClassificationFollowsThePanelDescription) {
    struct Case {
        Color color;
        Composition composition;
        bool resin, dyeSub, heatSeal, scramble, reWritable, image;
    };
    // Each row gives a colour and composition, then the expected flags: resin, dye-sub, heat seal,
    // resin scramble, rewritable, image panel. Resin holds only for the plain Resin composition.
    // The image flag also depends on colour: it is false for None and for Fluorescent, even with
    // compositions that count as image panels for Black.
    const Case cases[] = {
        {EnumPanelColor::Yellow, EnumPanelComposition::DyeSub, 0, 1, 0, 0, 0, 1},
        {EnumPanelColor::Black, EnumPanelComposition::Resin, 1, 0, 0, 0, 0, 1},
        {EnumPanelColor::Color, EnumPanelComposition::Resin, 1, 0, 0, 0, 0, 1},
        {EnumPanelColor::None, EnumPanelComposition::Overlay, 0, 0, 0, 0, 0, 0},
        {EnumPanelColor::None, EnumPanelComposition::HeatSeal, 0, 0, 1, 0, 0, 0},
        {EnumPanelColor::Black, EnumPanelComposition::ResinScramble, 0, 0, 0, 1, 0, 1},
        {EnumPanelColor::Black, EnumPanelComposition::ReWritable, 0, 0, 0, 0, 1, 1},
        {EnumPanelColor::None, EnumPanelComposition::ReWritable, 0, 0, 0, 0, 0, 0},
        {EnumPanelColor::Fluorescent, EnumPanelComposition::Resin, 1, 0, 0, 0, 0, 0},
        {EnumPanelColor::Inhibit, EnumPanelComposition::Inhibit, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Panel panel = panelOf(c.color, c.composition, 9);
        // Names the failing colour and composition in any failure message.
        SCOPED_TRACE(EnumPanelColor::getEnumPanelColorString(c.color) + "/" +
                     EnumPanelComposition::getEnumPanelCompositionString(c.composition));
        EXPECT_EQ(panel.isResin(), c.resin);
        EXPECT_EQ(panel.isDyeSub(), c.dyeSub);
        EXPECT_EQ(panel.isHeatSeal(), c.heatSeal);
        EXPECT_EQ(panel.isResinScramble(), c.scramble);
        EXPECT_EQ(panel.isReWritable(), c.reWritable);
        EXPECT_EQ(panel.isImagePanel(), c.image);
        EXPECT_TRUE(panel.hasColor(c.color));
        EXPECT_TRUE(panel.hasComposition(c.composition));
        EXPECT_EQ(panel.getColor(), c.color);
        EXPECT_EQ(panel.getId(), 9);
    }
}

TEST(PanelTest, PixelsLandInTheirLineAndColumn) {
    Panel panel(3, 4);
    panel.setPixel(1, 2, 77);
    panel.setPixel(2, 3, 5);
    EXPECT_EQ(panel.getPixel(1, 2), 77);
    EXPECT_EQ(panel.getPixel(2, 3), 5);
    EXPECT_EQ(panel.getPixel(0, 2), 0);
    EXPECT_EQ(panel.getPixel(2, 2), 0);
    const unsigned char* row = panel.getLinePixels(1);
    // getLinePixels points at the start of a line holding lineWidth bytes, one per column.
    EXPECT_EQ(std::vector<unsigned char>(row, row + 4), (std::vector<unsigned char>{0, 0, 77, 0}));
}

TEST(PanelTest, ColumnsOutsideTheLineAreIgnored) {
    Panel panel(2, 3);
    // Columns below 0, or at or beyond the width, are dropped by setPixel and read back as 0.
    // Lines outside the panel throw instead.
    for (int column : {-1, -100, 3, 50}) {
        panel.setPixel(0, column, 255);
        EXPECT_EQ(panel.getPixel(0, column), 0) << column;
    }
    EXPECT_TRUE(panel.isBlank());
    EXPECT_EQ(panel.getPixel(1, 0), 0);
}

TEST(PanelTest, NegativeSizesAreRefused) {
    const int lowest = std::numeric_limits<int>::min();
    // Both constructors must reject a negative line count or width, down to the most negative int,
    // with ERROR_INVALID_ARGUMENT.
    for (std::pair<int, int> size : {std::make_pair(-1, 4), std::make_pair(4, -1),
                                     std::make_pair(lowest, 4), std::make_pair(4, lowest)}) {
        // catchRdfError runs the lambda and reports whether it threw, the error code and the
        // logged text.
        CaughtError e = catchRdfError([&] { Panel panel(size.first, size.second, 0, 0, false); });
        EXPECT_TRUE(e.thrown);
        EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
        CaughtError mask = catchRdfError([&] { Panel panel(size.first, size.second); });
        EXPECT_EQ(mask.code, ERROR_INVALID_ARGUMENT.code);
    }
}

TEST(PanelTest, LinesOutsideThePanelFailWithInvalidArgument) {
    Panel panel(3, 2);
    struct Case {
        int line;
        const char* log;
    };
    // Valid lines are 0 to 2. Lines that are too large and negative lines log different messages.
    for (Case c :
         {Case{3, "Line = 3 >= panel length = 3"}, Case{10, "Line = 10 >= panel length = 3"},
          Case{-1, "Line = -1 < 0, panel length = 3"}}) {
        // Access 0, 1 and 2 try setPixel, getPixel and getLinePixels, so all three must check the
        // line the same way.
        for (int access = 0; access < 3; ++access) {
            CaughtError e = catchRdfError([&] {
                if (access == 0) {
                    panel.setPixel(c.line, 0, 9);
                } else if (access == 1) {
                    panel.getPixel(c.line, 0);
                } else {
                    panel.getLinePixels(c.line);
                }
            });
            EXPECT_TRUE(e.thrown);
            EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
            EXPECT_NE(e.log.find(std::string("CRIT: ") + c.log), std::string::npos) << e.log;
        }
    }
    // None of the failed writes changed the panel.
    EXPECT_TRUE(panel.isBlank());
}

TEST(PanelTest, AllBlankPanelKeepsItsDataLineBounds) {
    // With no data in any line, both updates keep the full range 0 to 19 rather than reporting an
    // empty one.
    Panel panel(20, 4);
    panel.updateIdxLastDataLine();
    panel.updateIdxFirstAndLastDataLine();
    EXPECT_EQ(panel.getIdxFirstDataLine(), 0);
    EXPECT_EQ(panel.getIdxLastDataLine(), 19);
}

TEST(PanelTest, DataLineBoundsFollowTheNonBlankLines) {
    struct Case {
        std::vector<int> lines;
        int maxPrintLines;
        int first, last;
    };
    const Case cases[] = {
        {{5}, 0, 5, 5},
        {{2, 7, 9}, 0, 2, 9},
        {{0, 599}, 0, 0, 599},
        {{0, 500}, 10, 0, 10},
        {{100, 500}, 10, 100, 110},
        {{100, 105}, 10, 100, 105},
        {{100, 110}, 10, 100, 110},
    };
    for (const Case& c : cases) {
        Panel panel(600, 2);
        if (c.maxPrintLines) {
            panel.setMaxPrintLines(c.maxPrintLines);
        }
        for (int line : c.lines) {
            writeLines(panel, {line});
        }
        panel.updateIdxFirstAndLastDataLine();
        EXPECT_EQ(panel.getIdxFirstDataLine(), c.first);
        EXPECT_EQ(panel.getIdxLastDataLine(), c.last);
    }
}

TEST(PanelTest, LastDataLineAloneKeepsTheFirst) {
    Panel panel(10, 2);
    writeLines(panel, {3, 6});
    panel.updateIdxLastDataLine();
    EXPECT_EQ(panel.getIdxFirstDataLine(), 0);
    EXPECT_EQ(panel.getIdxLastDataLine(), 6);
}

// The limit must be below the line count: 10 fails on a 10-line panel, while 9 is accepted.
TEST(PanelTest, MaxPrintLinesMustBeBelowTheLineCount) {
    Panel panel(10, 2);
    CaughtError e = catchRdfError([&] { panel.setMaxPrintLines(10); });
    EXPECT_EQ(e.code, ERROR_INVALID_ARGUMENT.code);
    EXPECT_NE(e.log.find("CRIT: MaxPrintLines = 10 >= panel length = 10"), std::string::npos);
    panel.setMaxPrintLines(9);
}

TEST(PanelTest, ReadsTheDataLinesInOrder) {
    Panel panel(6, 3);
    panel.setPixel(1, 0, 11);
    panel.setPixel(2, 2, 22);
    panel.setPixel(3, 1, 33);
    panel.updateIdxFirstAndLastDataLine();
    panel.rewindPanel(panel.getIdxFirstDataLine());

    std::vector<std::vector<unsigned char>> read;
    unsigned char buffer[3];
    bool done = false;
    for (;;) {
        // Each call copies one full 3-byte line and returns 3. Once the last data line has been
        // read, the call sets done and returns 0.
        int n = panel.getNextLine(buffer, 3, &done);
        if (done) {
            EXPECT_EQ(n, 0);
            break;
        }
        EXPECT_EQ(n, 3);
        read.emplace_back(buffer, buffer + 3);
    }
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (std::vector<unsigned char>{11, 0, 0}));
    EXPECT_EQ(read[1], (std::vector<unsigned char>{0, 0, 22}));
    EXPECT_EQ(read[2], (std::vector<unsigned char>{0, 33, 0}));
    // Reading on past the end stays done and does not fail.
    EXPECT_EQ(panel.getNextLine(buffer, 3, &done), 0);
    EXPECT_TRUE(done);
}

TEST(PanelTest, NewPanelReadsEveryLine) {
    Panel panel(4, 2);
    unsigned char buffer[2];
    bool done = true;
    int lines = 0;
    // The comma operator calls getNextLine first, then tests the done value it wrote.
    while (panel.getNextLine(buffer, 2, &done), !done) {
        ++lines;
    }
    EXPECT_EQ(lines, 4);
}

TEST(PanelTest, RewindOutsideTheDataLinesFailsWithEndOfPanel) {
    Panel panel(10, 2);
    writeLines(panel, {2, 5});
    panel.updateIdxFirstAndLastDataLine();
    struct Case {
        int line;
        const char* log;
    };
    for (Case c : {Case{6, "Offset to big = 6, mLineCount = 10, mIdxLastDataLine = 5"},
                   Case{10, "Offset to big = 10, mLineCount = 10, mIdxLastDataLine = 5"},
                   Case{-1, "Offset to big = -1, mLineCount = 10, mIdxLastDataLine = 5"}}) {
        CaughtError e = catchRdfError([&] { panel.rewindPanel(c.line); });
        EXPECT_EQ(e.code, ERROR_END_OF_PANEL.code);
        EXPECT_EQ(e.message, "End of panel");
        EXPECT_NE(e.log.find(std::string("CRIT: ") + c.log), std::string::npos) << e.log;
    }
    // Rewinding to the last data line itself is allowed and leaves one line to read.
    panel.rewindPanel(5);
    unsigned char buffer[2];
    bool done = true;
    EXPECT_EQ(panel.getNextLine(buffer, 2, &done), 2);
    EXPECT_FALSE(done);
}

TEST(PanelTest, SmallReadBufferFailsAndKeepsTheCursor) {
    Panel panel(3, 4);
    panel.setPixel(0, 3, 9);
    unsigned char small[3];
    bool done = true;
    // A 3-byte buffer cannot hold a 4-column line, so the read fails with ERROR_BUFFER_TOO_SMALL.
    CaughtError e = catchRdfError([&] { panel.getNextLine(small, 3, &done); });
    EXPECT_EQ(e.code, ERROR_BUFFER_TOO_SMALL.code);
    EXPECT_NE(e.log.find("CRIT: Buffer too small, size needed = 4"), std::string::npos);
    unsigned char buffer[4];
    EXPECT_EQ(panel.getNextLine(buffer, 4, &done), 4);
    EXPECT_EQ(buffer[3], 9);
}

TEST(PanelTest, HalfFlagAndDescriptionAreKept) {
    Panel panel = panelOf(EnumPanelColor::Cyan, EnumPanelComposition::DyeSub, 3);
    // Setting the half-panel flag keeps the description, ribbon index and side that panelOf gave.
    panel.setHalfPanel(true);
    EXPECT_TRUE(panel.isHalfPanel());
    EXPECT_EQ(panel.getPanelSupport().getDeviceId(), 3);
    EXPECT_EQ(panel.getRibbonIndex(), 2);
    EXPECT_TRUE(panel.isBackSide());
}
