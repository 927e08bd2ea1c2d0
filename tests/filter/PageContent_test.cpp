// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiJob.h"
#include "FilterTestSupport.h"
#include "PageContent.h"
#include "PropertyTable.h"
#include "RecordingSink.h"
#include "StderrCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each page is one flat grey, 60 plus its index, so that pages differ from one another.
void addPages(MemoryRaster& raster, int count, unsigned width, unsigned height) {
    for (int page = 0; page < count; ++page) {
        Bytes rows(size_t(width) * height * 3, uint8_t(60 + page));
        raster.addPage(MemoryRaster::rgbHeader(width, height), rows);
    }
}

// Settings that ask for every kind of line and for tracks 1 and 3.
void askForEverything() {
    // Settings persist between tests, so they are cleared before any are set.
    clearSettings();
    // This decodes to "%ABC?", as checked after the front side is sent.
    setPropertyValue(eMagTrack1, "%25ABC%3F");
    setPropertyValue(eMagTrack3, "123");
    setPropertyValue(ePrintAreaFrontEnable1, "True");
    setPropertyValue(ePrintAreaBackEnable1, "True");
    setPropertyValue(eKPanelFrontApply, "None");
    setPropertyValue(eKPanelBackApply, "None");
    setPropertyValue(eResinScramble, "True");
}

// Sends the first page of a 24 by 9 raster as the given side. Stderr is captured only while
// sendPage runs.
struct PageRun {
    RecordingSink sink;
    int exitCode = 0;
    int colorLines = 0;

    void run(int side) {
        MemoryRaster raster;
        addPages(raster, 1, 24, 9);
        cups_page_header2_t header;
        SystemRandomSource random;
        FilterJob job;
        job.sink = &sink;
        // Opening the raster fills the header with the first page's size and line length.
        job.raster = raster.openAtFirstPage(header);
        job.random = &random;
        job.exitCode = &exitCode;
        // Holds one raster row of cupsBytesPerLine bytes while the page is read.
        Bytes row(header.cupsBytesPerLine);
        auto buffer = PrintLineBuffer::create(header.cupsWidth);
        StderrCapture capture;
        // The returned count is the number of colour lines. Side 0 is sent with its tracks, and
        // side 1 is sent without them.
        colorLines = sendPage(job, header, row.data(), *buffer, side);
        capture.stop();
    }
};

TEST(PageContent, TheKindsOfLinesComeInTheirFixedOrder) {
    askForEverything();
    PageRun front;
    front.run(0);
    // The page has 9 rows, so there are 9 colour lines.
    EXPECT_EQ(front.colorLines, 9);
    EXPECT_EQ(front.exitCode, 0);
    EXPECT_EQ(front.sink.calls, (std::vector<std::string>{"track 1", "track 3", "lines of type 48",
                                                          "lines of type 49", "lines of type 16",
                                                          "lines of type 64", "lines of type 65"}));
    // Each kind of line is sent once per raster row.
    for (int type : {48, 49, 16, 64, 65}) {
        EXPECT_EQ(front.sink.linesOf(type).size(), 9u) << type;
    }
    EXPECT_EQ(front.sink.tracks[0].second, "%ABC?");

    PageRun back;
    back.run(1);
    // The back side gets the same kinds of lines in the same order, but no tracks.
    EXPECT_EQ(back.sink.calls,
              (std::vector<std::string>{"lines of type 48", "lines of type 49", "lines of type 16",
                                        "lines of type 64", "lines of type 65"}));
    clearSettings();
}

TEST(PageContent, WithoutSettingsAPageIsColourLinesOnly) {
    clearSettings();
    PageRun page;
    page.run(0);
    // With every setting cleared, only lines of type 16 are sent.
    EXPECT_EQ(page.sink.calls, (std::vector<std::string>{"lines of type 16"}));
}

// Counts the sections with id 10, which this test file takes as track records.
size_t trackRecordsOf(const ApiRun& run) {
    size_t records = 0;
    for (const auto& section : sectionsOf(run)) {
        records += section.id == 10;
    }
    return records;
}

// Tracks go with the first side of each card: with two sides every other page, otherwise every
// page. Two tracks a card.
TEST(PageContent, TracksGoWithTheFrontOfEachCard) {
    clearSettings();
    setPropertyValue(eMagTrack1, "%25ABC%3F");
    setPropertyValue(eMagTrack3, "123");
    MemoryRaster raster;
    addPages(raster, 4, 600, 8);
    const std::vector<CoreSetting> twoSided = {{"DeviceOptions", "DualSided", "true"}};
    const ApiRun dual = runRasterJob(raster, twoSided, true);
    EXPECT_EQ(dual.exitCode, 0);
    // Four pages printed two-sided make two cards, and two cards with two tracks each give 4
    // records.
    EXPECT_EQ(trackRecordsOf(dual), 4u);
    const ApiRun single = runRasterJob(raster, {}, false);
    EXPECT_EQ(single.exitCode, 0);
    // Printed one-sided, each of the four pages is a card, which gives 8 records.
    EXPECT_EQ(trackRecordsOf(single), 8u);
    clearSettings();
}

// With scrambling on, each side that prints resin gets its two scramble panels.
TEST(PageContent, ScramblePassesBecomeTheScramblePanels) {
    MemoryRaster raster;
    // All-zero RGB is black, which goes on the resin panel.
    Bytes rows(600 * 16 * 3, 0); // black: resin
    raster.addPage(MemoryRaster::rgbHeader(600, 16), rows);
    const auto scramblePanels = [&](const char* setting) {
        clearSettings();
        setPropertyValue(eResinScramble, setting);
        // The scramble setting is given both as a front-end property and as a core setting.
        const ApiRun run = runRasterJob(raster, {{"DeviceOptions", "ResinScramble", setting},
                                                 {"Hidden", "ThermalHistorySupport", "false"}});
        EXPECT_EQ(run.exitCode, 0);
        std::vector<cmdstream::DecodedPanel> panels;
        for (const auto& panel : panelsOf(run)) {
            // Only panels with id 13 are kept, as this test counts them as scramble panels.
            if (panel.panelId == 13) {
                panels.push_back(panel);
            }
        }
        return panels;
    };
    EXPECT_TRUE(scramblePanels("False").empty());
    const auto panels = scramblePanels("True");
    ASSERT_EQ(panels.size(), 2u);
    // The two scramble panels of a side must not be the same.
    EXPECT_NE(panels[0].lines, panels[1].lines);
    clearSettings();
}

} // namespace
