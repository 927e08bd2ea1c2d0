// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ColorLines.h"
#include "ColorTransform.h"
#include "MemoryRaster.h"
#include "RecordingSink.h"
#include "StderrCapture.h"
#include "TestProfiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rows of RGB pixels; pixel (x, y) gets a colour of its own.
Bytes pageRows(unsigned width, unsigned rows) {
    // Byte values are R = 10 + x, G = 100 + y and B = x * 16 + y, each cut to eight bits, so pixel
    // (2, 1) is 12, 101, 33; on the few-pixel pages here every pixel differs, while on wide pages
    // such as width 1000 the values wrap.
    Bytes bytes;
    for (unsigned y = 0; y < rows; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            bytes.insert(bytes.end(), {uint8_t(10 + x), uint8_t(100 + y), uint8_t(x * 16 + y)});
        }
    }
    return bytes;
}

// The 32-bit colour line of a row of RGB pixels without matching.
Bytes widened(const Bytes& rgb) {
    Bytes line;
    // Each three-byte pixel gains a zero fourth byte, so {1, 2, 3, 4, 5, 6} becomes {1, 2, 3, 0,
    // 4, 5, 6, 0}, the line sendColorLines gives when no transform is set; the input must be a
    // whole number of pixels.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        line.insert(line.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 0});
    }
    return line;
}

Bytes rowOf(const Bytes& rows, unsigned width, unsigned y) {
    // Row y spans bytes y * width * 3 up to (y + 1) * width * 3, so width 5, row 2 is bytes 30 to
    // 44; y must be below the number of rows held.
    return Bytes(rows.begin() + y * width * 3, rows.begin() + (y + 1) * width * 3);
}

// Pixels of a row in reverse order.
Bytes turned(const Bytes& rgb) {
    Bytes out;
    // Counting down and stopping once fewer than three bytes remain keeps the unsigned index from
    // going below zero; {1, 2, 3, 4, 5, 6} becomes {4, 5, 6, 1, 2, 3}.
    for (size_t i = rgb.size(); i >= 3; i -= 3) {
        out.insert(out.end(), rgb.begin() + (i - 3), rgb.begin() + i);
    }
    return out;
}

// One page of a raster in memory through sendRGBData.
struct ColorPage {
    // Left zeroed here and filled by openAtFirstPage in run, which also sizes the row and the line
    // buffer.
    cups_page_header2_t header{};
    RecordingSink sink;
    int exitCode = 0;
    int sent = 0;
    std::string log;
    bool errorsExpected = false;

    // Reads the first page of the raster, sends its rows through sendColorLines as side `side`,
    // and keeps the number of lines sent, the exit code and everything logged; errorsExpected must
    // be set before this call.
    void run(MemoryRaster& raster, int side, const RotationSettings& rotation,
             const ColorTransform* color = nullptr) {
        cups_raster_t* stream = raster.openAtFirstPage(header);
        Bytes row(header.cupsBytesPerLine);
        auto buffer = PrintLineBuffer::create(header.cupsWidth);
        ASSERT_TRUE(buffer);
        FilterJob job;
        job.sink = &sink;
        job.raster = stream;
        job.color = color;
        job.exitCode = &exitCode;
        StderrCapture capture;
        // Tests that expect an ERROR line set errorsExpected so the capture lets it through.
        if (errorsExpected) {
            capture.allowErrors();
        }
        sent = sendColorLines(job, header, row.data(), *buffer, side, rotation);
        log = capture.text();
    }
};

TEST(ColorLines, EveryRowBecomesAColourLine) {
    MemoryRaster raster;
    const Bytes rows = pageRows(5, 3);
    raster.addPage(MemoryRaster::rgbHeader(5, 3), rows);
    ColorPage page;
    page.run(raster, 0, RotationSettings());

    // Three rows give three single lines, 5 pixels wide at 32 bits per pixel, holding the raster's
    // own bytes since no transform is set.
    EXPECT_EQ(page.sent, 3);
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.log, "");
    ASSERT_EQ(page.sink.lines.size(), 3u);
    for (unsigned y = 0; y < 3; ++y) {
        const RecordingSink::Line& line = page.sink.lines[y];
        EXPECT_EQ(line.lineCount, 1);
        EXPECT_EQ(line.width, 5);
        EXPECT_EQ(line.bpp, 32);
        EXPECT_EQ(line.imageType, IMAGE_TYPE_COLOR);
        EXPECT_EQ(line.bytes, widened(rowOf(rows, 5, y))) << "row " << y;
    }
}

TEST(ColorLines, MatchedRowsAreTheTransformsBytes) {
    MemoryRaster raster;
    const Bytes rows = pageRows(7, 2);
    raster.addPage(MemoryRaster::rgbHeader(7, 2), rows);
    ColorSettings settings;
    settings.systemMatching = true;
    settings.sourceProfile = shippedProfile("sRGB.icc");
    settings.printerProfile = shippedProfile("Ostravine-CP40.icc");
    const ColorTransform color = ColorTransform::create(settings);
    // An inactive transform would only widen the rows, so active() is checked first.
    ASSERT_TRUE(color.active());
    ColorPage page;
    page.run(raster, 0, RotationSettings(), &color);

    ASSERT_EQ(page.sink.lines.size(), 2u);
    for (unsigned y = 0; y < 2; ++y) {
        const Bytes rgb = rowOf(rows, 7, y);
        Bytes expected(7 * 4);
        applyColorCorrection(color, expected.data(), rgb.data(), 7);
        EXPECT_EQ(page.sink.lines[y].bytes, expected);
        // This check keeps the test from passing if matching left the colours untouched.
        EXPECT_NE(page.sink.lines[y].bytes, widened(rgb));
    }
}

// A raster that ends inside a page: the rows read still go out, but the job is not reported as
// printed.
TEST(ColorLines, APageWithFewerRowsSendsThemAndFailsTheJob) {
    MemoryRaster raster;
    const Bytes rows = pageRows(4, 2);
    // The header promises 6 rows but only 2 rows of data follow, so the raster ends inside the
    // page.
    raster.addPage(MemoryRaster::rgbHeader(4, 6), rows);
    ColorPage page;
    page.errorsExpected = true;
    page.run(raster, 0, RotationSettings());
    EXPECT_EQ(page.sent, 2);
    EXPECT_EQ(page.exitCode, 1);
    EXPECT_EQ(page.log, "ERROR: : The page ended after 2 of its 6 rows.\n");
    ASSERT_EQ(page.sink.lines.size(), 2u);
    EXPECT_EQ(page.sink.lines[1].bytes, widened(rowOf(rows, 4, 1)));
}

TEST(ColorLines, ARefusedLineFailsTheJobAndEndsThePage) {
    MemoryRaster raster;
    raster.addPage(MemoryRaster::rgbHeader(4, 5), pageRows(4, 5));
    ColorPage page;
    // With refuseAt 2 the sink records three lines but the refused third is not counted in sent,
    // and rows 4 and 5 are never offered.
    page.sink.refuseAt = 2;
    page.run(raster, 0, RotationSettings());
    EXPECT_EQ(page.sent, 2);
    EXPECT_EQ(page.exitCode, 1);
    EXPECT_EQ(page.sink.lines.size(), 3u);
}

// A 2 × 2 page p q / r s turned by 180 degrees is s r / q p.
TEST(ColorLines, ATurnedPageRunsFromItsLastPixelToItsFirst) {
    // Pixels are stored p q on the first row and r s on the second, so the turned page starts with
    // s.
    const Bytes p = {1, 2, 3}, q = {4, 5, 6}, r = {7, 8, 9}, s = {10, 11, 12};
    MemoryRaster raster;
    Bytes rows;
    for (const Bytes* pixel : {&p, &q, &r, &s}) {
        rows.insert(rows.end(), pixel->begin(), pixel->end());
    }
    raster.addPage(MemoryRaster::rgbHeader(2, 2), rows);
    ColorPage page;
    // RotationSettings() sets no flag, and with none set a back side is turned while a front side
    // is not, as the first two cases of WhichPagesAreTurned state.
    page.run(raster, 1, RotationSettings()); // a back side is turned by default

    EXPECT_EQ(page.log, "DEBUG: sendRGBData rotate\n");
    EXPECT_EQ(page.sent, 2);
    ASSERT_EQ(page.sink.lines.size(), 2u);
    EXPECT_EQ(page.sink.lines[0].bytes, widened({10, 11, 12, 7, 8, 9}));
    EXPECT_EQ(page.sink.lines[1].bytes, widened({4, 5, 6, 1, 2, 3}));
}

// Only the rows the raster delivered are sent, turned; the rest of the page's buffer never
// becomes a line.
TEST(ColorLines, ATurnedShortPageSendsOnlyTheRowsRead) {
    MemoryRaster raster;
    const Bytes rows = pageRows(3, 2);
    // Five rows are promised and two are read, so the turned output starts with row 1 reversed and
    // then row 0 reversed; the three missing rows send nothing.
    raster.addPage(MemoryRaster::rgbHeader(3, 5), rows);
    ColorPage page;
    page.errorsExpected = true;
    page.run(raster, 1, RotationSettings());

    EXPECT_EQ(page.exitCode, 1);
    EXPECT_NE(page.log.find("The page ended after 2 of its 5 rows."), std::string::npos);
    EXPECT_EQ(page.sent, 2);
    ASSERT_EQ(page.sink.lines.size(), 2u);
    EXPECT_EQ(page.sink.lines[0].bytes, widened(turned(rowOf(rows, 3, 1))));
    EXPECT_EQ(page.sink.lines[1].bytes, widened(turned(rowOf(rows, 3, 0))));
}

// A page too large to be held whole is printed as it comes.
TEST(ColorLines, AnAbsurdlyLargePageIsNotTurned) {
    MemoryRaster raster;
    const Bytes rows = pageRows(1000, 2);
    // 1000 pixels × 100000 rows × 3 bytes is 300,000,000 bytes; lines[0] below is row 0 as read,
    // not reversed, which shows the page was passed through unturned.
    raster.addPage(MemoryRaster::rgbHeader(1000, 100000), rows); // 300 MB when whole
    ColorPage page;
    page.errorsExpected = true;
    page.run(raster, 1, RotationSettings());

    // No allocation failure: only the short page (2 rows of the 100000) is reported.
    EXPECT_EQ(page.log, "ERROR: : The page ended after 2 of its 100000 rows.\n");
    EXPECT_EQ(page.sent, 2);
    ASSERT_EQ(page.sink.lines.size(), 2u);
    EXPECT_EQ(page.sink.lines[0].bytes, widened(rowOf(rows, 1000, 0)));
}

// Each pixel keeps its bytes in their order, whatever its size.
TEST(ColorLines, TurningKeepsTheBytesOfEachPixel) {
    // RGBA at 32 bits per pixel: 3 pixels × 4 bytes = 12 bytes per line, 24 bytes for the two
    // rows, with byte i holding the value i.
    cups_page_header2_t header = MemoryRaster::rgbHeader(3, 2);
    header.cupsColorSpace = CUPS_CSPACE_RGBA;
    header.cupsBitsPerPixel = 32;
    header.cupsBytesPerLine = 12;
    MemoryRaster raster;
    Bytes rows(24);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = uint8_t(i);
    }
    raster.addPage(header, rows);
    cups_raster_t* stream = raster.openAtFirstPage(header);
    Bytes row(header.cupsBytesPerLine);
    // Side 1 turns the page: row 1 (bytes 12 to 23) comes first with its pixels reversed, 20 to
    // 23, 16 to 19, 12 to 15, while the four bytes inside each pixel keep their order.
    const RotatedPage page = checkAndRotateImage(stream, header, row.data(), 1, RotationSettings());
    ASSERT_TRUE(page.bytes);
    ASSERT_EQ(page.rows, 2u);
    EXPECT_EQ(Bytes(page.row(0), page.row(0) + 12),
              (Bytes{20, 21, 22, 23, 16, 17, 18, 19, 12, 13, 14, 15}));
    EXPECT_EQ(Bytes(page.row(1), page.row(1) + 12), (Bytes{8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3}));
}

TEST(ColorLines, WhichPagesAreTurned) {
    struct Case {
        const char* name;
        RotationSettings settings;
        int side;
        bool rotated;
    };
    // The three flags are, by the case names, front asked, back asked not to, and back only; the
    // table expects a page to be handled as a back whenever back only is set, a back to be turned
    // unless back asked not to is set, and a front to be turned only when front asked is set.
    const Case cases[] = {
        {"no setting, front", {false, false, false}, 0, false},
        {"no setting, back", {false, false, false}, 1, true},
        {"front asked", {true, false, false}, 0, true},
        {"back asked not to", {false, true, false}, 1, false},
        {"back asked not to, front asked", {true, true, false}, 0, true},
        {"back only", {false, false, true}, 0, true},
        {"back only, back asked not to", {false, true, true}, 0, false},
        {"back only, back asked not to, back side", {true, true, true}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPageRotated(c.settings, c.side), c.rotated) << c.name;
    }
}

} // namespace
