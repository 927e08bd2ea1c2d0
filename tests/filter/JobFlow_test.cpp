// SPDX-License-Identifier: Apache-2.0
// The job-flow decisions of the filter's main: which pages can become card sides, how many
// copies go out and which side each page is.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "CancelRequest.h"
#include "CardSides.h"
#include "JobCopies.h"
#include "PageLimits.h"
#include "RasterPageCheck.h"
#include "WholeWrite.h"

namespace {

// A valid RGB card page: chunked, 8 bits per colour, 24 bits per pixel. The size is 638 by 1011
// dots at 300 dpi, scaled linearly; at 600 dpi it is 1276 by 2022. Rows are width times 3 bytes,
// so 1914 at 300 dpi.
cups_page_header2_t cardPage(unsigned dpi) {
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    header.HWResolution[0] = header.HWResolution[1] = dpi;
    header.cupsWidth = 638 * dpi / 300;
    header.cupsHeight = 1011 * dpi / 300;
    header.cupsBitsPerColor = 8;
    header.cupsBitsPerPixel = 24;
    header.cupsBytesPerLine = header.cupsWidth * 3;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = CUPS_CSPACE_RGB;
    header.NumCopies = 1;
    return header;
}

TEST(RasterPageCheck, CardPagesAtBothResolutionsPass) {
    EXPECT_TRUE(isPrintableRasterPage(cardPage(300)));
    EXPECT_TRUE(isPrintableRasterPage(cardPage(600)));
    cups_page_header2_t landscape = cardPage(300);
    // Swapping width and height needs a new row length; the sideways page then passes too.
    std::swap(landscape.cupsWidth, landscape.cupsHeight);
    landscape.cupsBytesPerLine = landscape.cupsWidth * 3;
    EXPECT_TRUE(isPrintableRasterPage(landscape));
}

TEST(RasterPageCheck, PagesTheColourLinesCannotReadAreRefused) {
    struct Case {
        const char* what;
        void (*change)(cups_page_header2_t&);
    };
    // Each case changes one field of a valid 300 dpi page, and every such change must be refused.
    const Case cases[] = {
        {"16 bits per colour", [](cups_page_header2_t& h) { h.cupsBitsPerColor = 16; }},
        {"grey", [](cups_page_header2_t& h) { h.cupsColorSpace = CUPS_CSPACE_SW; }},
        {"planar", [](cups_page_header2_t& h) { h.cupsColorOrder = CUPS_ORDER_PLANAR; }},
        {"banded", [](cups_page_header2_t& h) { h.cupsColorOrder = CUPS_ORDER_BANDED; }},
        {"32 bits per pixel", [](cups_page_header2_t& h) { h.cupsBitsPerPixel = 32; }},
        {"short rows", [](cups_page_header2_t& h) { h.cupsBytesPerLine = h.cupsWidth * 3 - 1; }},
        {"padded rows", [](cups_page_header2_t& h) { h.cupsBytesPerLine = h.cupsWidth * 3 + 2; }},
        {"1200 dpi", [](cups_page_header2_t& h) { h.HWResolution[0] = h.HWResolution[1] = 1200; }},
        {"150 dpi across", [](cups_page_header2_t& h) { h.HWResolution[0] = 150; }},
        {"no width", [](cups_page_header2_t& h) { h.cupsWidth = 0; }},
        {"no height", [](cups_page_header2_t& h) { h.cupsHeight = 0; }},
        {"no resolution", [](cups_page_header2_t& h) { h.HWResolution[1] = 0; }},
        {"wider than a card",
         [](cups_page_header2_t& h) {
             // The row length matches the width, so only the 1264-dot edge bound refuses this
             // page.
             h.cupsWidth = 2000;
             h.cupsBytesPerLine = 6000;
         }},
        {"taller than a card", [](cups_page_header2_t& h) { h.cupsHeight = 4000000; }},
        {"rows wrapping 32 bits",
         [](cups_page_header2_t& h) {
             // 0x55555556 times 3 is 0x100000002, which wraps to 2 in 32 bits, so a row length of
             // 2 equals the wrapped product; the page must still be refused.
             h.cupsWidth = 0x55555556u;
             h.cupsBytesPerLine = 2;
         }},
    };
    for (const Case& c : cases) {
        cups_page_header2_t header = cardPage(300);
        c.change(header);
        EXPECT_FALSE(isPrintableRasterPage(header)) << c.what;
    }
}

// The colour space and order fields are enumerations in the header, but the stream may carry any
// 32-bit number in them; such a page is refused without the number being taken for one of the
// enumeration's values.
TEST(RasterPageCheck, NumbersOutsideTheColourEnumerationsAreRefused) {
    // Numbers just past the byte range, all ones, and the top bit set. They are stored with memcpy
    // because the fields are enumerations and cannot be assigned a plain number.
    const uint32_t numbers[] = {256, 0xFFFFFFFFu, 0x80000001u};
    for (uint32_t number : numbers) {
        cups_page_header2_t space = cardPage(300);
        std::memcpy(&space.cupsColorSpace, &number, sizeof number);
        EXPECT_FALSE(isPrintableRasterPage(space)) << number;
        cups_page_header2_t order = cardPage(300);
        std::memcpy(&order.cupsColorOrder, &number, sizeof number);
        EXPECT_FALSE(isPrintableRasterPage(order)) << number;
    }
}

TEST(RasterPageCheck, TheBoundHasAMarginOverTheLargestCard) {
    // 85.6 mm at 300 dpi is 1011 dots; a quarter more is allowed.
    EXPECT_EQ(PageLimits::largestPageEdge(300), 1264u);
    cups_page_header2_t header = cardPage(300);
    header.cupsHeight = 1264;
    EXPECT_TRUE(isPrintableRasterPage(header));
    header.cupsHeight = 1265;
    EXPECT_FALSE(isPrintableRasterPage(header));
}

// The ERROR line of a refused page names the fields that fail and what they should be.
TEST(RasterPageCheck, TheRefusalNamesWhatFails) {
    struct Case {
        void (*change)(cups_page_header2_t&);
        const char* refusal;
    };
    // A valid page gives an empty refusal. A failing colour space is reported together with
    // cupsBitsPerColor, and a failing order with cupsBitsPerPixel. A zero height names the width
    // too. The expected row length is 638 times 3, which is 1914. Only the across resolution must
    // be 300 or 600, so 300x1200 is accepted.
    const Case cases[] = {
        {[](cups_page_header2_t&) {}, ""},
        {[](cups_page_header2_t& h) { h.cupsColorSpace = CUPS_CSPACE_SW; },
         "cupsBitsPerColor=8 (should be 8), cupsColorSpace=18 (should be 1)"},
        {[](cups_page_header2_t& h) { h.cupsColorOrder = CUPS_ORDER_PLANAR; },
         "cupsColorOrder=2 (should be 0), cupsBitsPerPixel=24 (should be 24)"},
        {[](cups_page_header2_t& h) { h.HWResolution[1] = 0; },
         "HWResolution=300x0 (should be 1 to 2400)"},
        {[](cups_page_header2_t& h) { h.cupsHeight = 0; },
         "cupsWidth=638 (should be 1 to 1264), cupsHeight=0 (should be 1 to 1264)"},
        {[](cups_page_header2_t& h) { h.cupsBytesPerLine = 1000; },
         "cupsBytesPerLine=1000 (should be 1914)"},
        {[](cups_page_header2_t& h) { h.cupsBytesPerLine = 1073741823; },
         "cupsBytesPerLine=1073741823 (should be 1914)"},
        {[](cups_page_header2_t& h) { h.HWResolution[0] = h.HWResolution[1] = 1200; },
         "HWResolution=1200x1200 (should be 300 or 600 across)"},
        {[](cups_page_header2_t& h) { h.HWResolution[1] = 1200; }, ""},
    };
    for (const Case& c : cases) {
        cups_page_header2_t header = cardPage(300);
        c.change(header);
        EXPECT_EQ(rasterPageRefusal(header), c.refusal);
    }
}

TEST(RasterPageCheck, TheSecondSideOfACardHasTheResolutionOfItsFirst) {
    // The third argument decides the labels. With true, the second header is named the back side
    // and the first the front; with false, it is the other way round. Either way the second page
    // must match the first page's resolution.
    EXPECT_EQ(secondSideRefusal(cardPage(600), cardPage(600), true), "");
    cups_page_header2_t tall = cardPage(300);
    tall.HWResolution[1] = 600;
    EXPECT_EQ(secondSideRefusal(cardPage(300), tall, true),
              "back side HWResolution=300x600 (should be 300x300 as the front side)");
    EXPECT_EQ(secondSideRefusal(cardPage(300), cardPage(600), false),
              "front side HWResolution=600x600 (should be 300x300 as the back side)");
}

TEST(JobCopies, TheLargestOfSettingRasterAndCommandLineWithinCupsLimits) {
    struct Case {
        int setting;
        unsigned header;
        bool pagePrinted;
        unsigned commandLine;
        unsigned copies;
    };
    // The copies are the largest of the setting, the header's NumCopies (counted only when a page
    // was printed) and the command line, kept within 1 to 9999. Header values from 0x80000000 up,
    // such as 4294967295, are not counted, giving 1. A value of 2147483647 clamps to 9999, and a
    // negative setting gives 1.
    const Case cases[] = {
        {3, 1, true, 0, 3},           {2, 4, true, 0, 4},
        {0, 0, true, 0, 1},           {0, 1, false, 0, 1},
        {5, 9, false, 0, 5},          {-1, 1, true, 0, 1},
        {0, 4294967295u, true, 0, 1}, {-7, 0, false, 0, 1},
        {100000, 1, true, 0, 9999},   {1, 2147483647u, true, 0, 9999},
        {1, 0x80000000u, true, 0, 1}, {9999, 9999, true, 0, 9999},
        {1, 1, true, 2, 2},           {0, 0, false, 3, 3},
        {5, 1, true, 2, 5},           {1, 4, true, 2, 4},
        {0, 0, true, 10000, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jobCopies(c.setting, c.header, c.pagePrinted, c.commandLine), c.copies)
            << c.setting << " " << c.header << " " << c.pagePrinted << " " << c.commandLine;
    }
}

TEST(JobCopies, TheCommandLineCountsForADocumentOfRasterOnly) {
    const char* raster = "application/vnd.cups-raster";
    struct Case {
        const char* copies;
        const char* contentType;
        bool documentNamed;
        unsigned counted;
    };
    // The count is used only for the exact raster type, or when a document is named and the type
    // is unset or empty. The text must be digits only: "007" gives 7, while a sign, spaces, a
    // decimal point, an empty or null text, or "0" give 0. Larger values clamp to 9999, including
    // "4294967297".
    const Case cases[] = {
        {"2", raster, false, 2},
        {"2", raster, true, 2},
        {"2", nullptr, true, 2},
        {"2", "", true, 2},
        {"2", nullptr, false, 0},
        {"2", "application/pdf", true, 0},
        {"2", "application/vnd.cups-raster-x", false, 0},
        {"9999", raster, false, 9999},
        {"4294967297", raster, false, 9999},
        {"007", raster, false, 7},
        {"0", raster, false, 0},
        {"-2", raster, false, 0},
        {"+2", raster, false, 0},
        {" 2", raster, false, 0},
        {"2 ", raster, false, 0},
        {"2.0", raster, false, 0},
        {"abc", raster, false, 0},
        {"", raster, false, 0},
        {nullptr, raster, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandLineCopies(c.copies, c.contentType, c.documentNamed), c.counted)
            << (c.copies ? c.copies : "(null)") << " " << (c.contentType ? c.contentType : "(null)")
            << " " << c.documentNamed;
    }
}

// Records each page's side, and then advances to the next page.
std::vector<int> sidesOf(CardSides sides, int pages) {
    std::vector<int> result;
    for (int i = 0; i < pages; ++i) {
        result.push_back(sides.current());
        sides.next();
    }
    return result;
}

TEST(CardSides, TwoSidedExactlyWhenTheCoreIs) {
    // Pages alternate when the first or second argument is true, and the second argument makes the
    // first page side 1. A true third argument keeps every page on side 0 and makes twoSided
    // false.
    EXPECT_EQ(sidesOf(CardSides(false, false, false), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(sidesOf(CardSides(true, false, false), 4), (std::vector<int>{0, 1, 0, 1}));
    // The back is printed first: the first page of each card is its back.
    EXPECT_EQ(sidesOf(CardSides(false, true, false), 4), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(sidesOf(CardSides(true, true, false), 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(sidesOf(CardSides(true, false, true), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(CardSides(true, true, true).twoSided());
}

std::vector<bool> cardOpeningsOf(CardSides sides, int pages) {
    // Single-sided, every page opens a card; two-sided, every other page does, starting with the
    // first.
    std::vector<bool> result;
    for (int i = 0; i < pages; ++i) {
        result.push_back(sides.opensCard());
        sides.next();
    }
    return result;
}

TEST(CardSides, TheFirstPageOfEachCardOpensIt) {
    EXPECT_EQ(cardOpeningsOf(CardSides(false, false, false), 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(cardOpeningsOf(CardSides(true, false, false), 3),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(cardOpeningsOf(CardSides(false, true, false), 3),
              (std::vector<bool>{true, false, true}));
}

TEST(CancelRequest, SigtermIsOnlyNoted) {
    EXPECT_FALSE(cancelRequested());
    installCancelHandler();
    // The process goes on after raising the signal, because the handler only sets the flag. The
    // default action is restored afterwards for later tests.
    std::raise(SIGTERM);
    EXPECT_TRUE(cancelRequested());
    std::signal(SIGTERM, SIG_DFL);
}

// A pipe whose reader has stopped reading: full, so that the next write waits.
int stalledPipe() {
    // Fills a pipe without blocking until a write fails, then makes the write end blocking again.
    // The read end stays open and unread, so the next write waits instead of failing.
    int ends[2];
    if (::pipe(ends) != 0) {
        return -1;
    }
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const char block[4096] = {};
    while (::write(ends[1], block, sizeof block) > 0) {
    }
    ::fcntl(ends[1], F_SETFL, 0);
    return ends[1];
}

// The printer has stopped taking data and the job is cancelled while the filter waits in a
// write to it: the write ends with the signal (it is not restarted) and the cancel is seen.
TEST(CancelRequest, SigtermEndsAWriteThatWaitsForAStalledReader) {
    // EXPECT_EXIT runs the body in a child process. Exit code 0 means the write ended as
    // Cancelled, 1 means it ended any other way, and 2 means the setup failed. The timer sends
    // SIGTERM after 50 ms. alarm(5) ends a child still waiting, by signal, which does not count as
    // exit code 0.
    EXPECT_EXIT(
        {
            const int output = stalledPipe();
            installCancelHandler();
            // SIGTERM while the write below waits; still waiting 5 s later ends the test.
            sigevent event{};
            event.sigev_notify = SIGEV_SIGNAL;
            event.sigev_signo = SIGTERM;
            timer_t timer;
            itimerspec when{};
            when.it_value.tv_nsec = 50 * 1000 * 1000;
            if (output < 0 || ::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 ||
                ::timer_settime(timer, 0, &when, nullptr) != 0) {
                // Reached when the pipe could not be filled or the timer could not be created or
                // started.
                std::exit(2);
            }
            ::alarm(5);
            const char byte = 'x';
            const WriteEnd end = writeWhole(output, &byte, 1, cancelRequested);
            std::exit(end == WriteEnd::Cancelled ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
