// SPDX-License-Identifier: Apache-2.0
// The cardweave program as CUPS runs it: command line, PPD, raster on standard input, the
// printer stream on standard output, status lines on standard error and the exit code.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Concurrently.h"
#include "FileText.h"
#include "FilterProcess.h"
#include "InjectedLines.h"
#include "JobSummary.h"
#include "LoopbackServer.h"
#include "MemoryRaster.h"
#include "PrinterQueries.h"
#include "PrinterSimulator.h"
#include "QueryReplies.h"
#include "SimulatedCardPrinter.h"
#include "TemporaryDirectory.h"

// The CUPS PPD interface is deprecated; the test reads the shipped PPDs' choices through it on
// purpose, as the filter reads its queue's PPD.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPpd = std::string(RDF_TEST_PPD_DIR) + "/Ostravine-CP40.ppd";
const std::string kQueue = "cardq";

// A copy of the sample PPD with some lines replaced (by their start) and some added: the
// printer is not asked for its supplies and no monitor runs unless a test says so.
std::string writePpd(const TemporaryDirectory& folder,
                     std::vector<std::pair<std::string, std::string>> replaced = {},
                     const std::vector<std::string>& added = {}, const std::string& source = kPpd) {
    replaced.insert(replaced.begin(), {{"*RibbonAutoDetect:", "*RibbonAutoDetect: \"False\""},
                                       {"*Cardvigilitor:", "*Cardvigilitor: \"False\""}});
    std::istringstream in(readFileText(source));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        for (const auto& change : replaced) {
            if (line.rfind(change.first, 0) == 0) {
                line = change.second;
            }
        }
        text += line + "\n";
    }
    for (const std::string& line : added) {
        text += line + "\n";
    }
    return folder.write("queue.ppd", text);
}

// Where a page's image lies on it: the left and bottom of its ImagingBoundingBox, in points.
struct ImageOrigin {
    unsigned left = 0;
    unsigned bottom = 0;
};

// Card-wide pages (the PPD's CR80 at 300 dpi; card-sized unless fewer rows are asked for), each
// of one grey.
std::string pagesOf(const std::vector<uint8_t>& greys, unsigned copies = 1, unsigned height = 999,
                    ImageOrigin origin = ImageOrigin()) {
    MemoryRaster raster;
    for (uint8_t grey : greys) {
        cups_page_header2_t header = MemoryRaster::rgbHeader(626, height);
        header.NumCopies = copies;
        header.ImagingBoundingBox[0] = origin.left;
        header.ImagingBoundingBox[1] = origin.bottom;
        // A white band on the left: a page turned by 180 degrees differs from one that is not.
        Bytes rows(size_t(626) * height * 3, grey);
        for (size_t y = 0; y < height; ++y) {
            std::fill_n(rows.begin() + y * 626 * 3, 60 * 3, uint8_t(255));
        }
        raster.addPage(header, rows);
    }
    return std::string(raster.bytes().begin(), raster.bytes().end());
}

std::string cardPages(int pages, unsigned copies = 1) {
    std::vector<uint8_t> greys;
    for (int page = 0; page < pages; ++page) {
        greys.push_back(uint8_t(40 + 50 * page));
    }
    return pagesOf(greys, copies);
}

// A raster of the given pages, each of one grey.
std::string rasterOf(const std::vector<cups_page_header2_t>& headers,
                     cups_mode_t mode = CUPS_RASTER_WRITE) {
    MemoryRaster raster(mode);
    for (const cups_page_header2_t& header : headers) {
        raster.addPage(header, Bytes(size_t(header.cupsBytesPerLine) * header.cupsHeight, 90));
    }
    return std::string(raster.bytes().begin(), raster.bytes().end());
}

// Where the header of the page whose MediaType is `marker` starts in a stream (plain or
// compressed: the header is never compressed).
size_t headerAt(const std::string& stream, const char* marker) {
    const size_t mediaType = stream.find(marker);
    EXPECT_NE(mediaType, std::string::npos) << marker;
    return mediaType == std::string::npos ? 0
                                          : mediaType - offsetof(cups_page_header2_t, MediaType);
}

// Sets a 32-bit field of the header of the page whose MediaType is `marker`: the raster library
// writes only headers it accepts, so a field it would refuse goes in afterwards.
void setHeaderField(std::string& stream, const char* marker, size_t fieldOffset, uint32_t value) {
    std::memcpy(&stream[headerAt(stream, marker) + fieldOffset], &value, sizeof value);
}

// The panel lines of one side of a job's stream (1 front, 2 back).
std::vector<Bytes> sideLines(const cmdstream::JobSummary& job, unsigned side) {
    std::vector<Bytes> lines;
    for (const auto& panel : job.panels) {
        if (panel.side == side) {
            lines.insert(lines.end(), panel.lines.begin(), panel.lines.end());
        }
    }
    return lines;
}

std::vector<std::string> jobArguments(const std::string& options) {
    return {"7", "user", "title", "1", options};
}

std::vector<std::string> environmentFor(const std::string& ppd, const TemporaryDirectory& folder) {
    return {"PPD=" + ppd, "TMPDIR=" + folder.path(),
            "DEVICE_URI=", "CONTENT_TYPE=", "CUPS_SERVER=127.0.0.1:1"};
}

cmdstream::JobSummary summaryOf(const std::string& stream) {
    return cmdstream::summarizeJob(Bytes(stream.begin(), stream.end()));
}

// The length of the longest run of one non-zero byte in a line.
size_t longestNonZeroRun(const Bytes& line) {
    size_t longest = 0;
    for (size_t start = 0, end = 0; start < line.size(); start = end) {
        for (end = start + 1; end < line.size() && line[end] == line[start]; ++end) {
        }
        if (line[start] != 0) {
            longest = std::max(longest, end - start);
        }
    }
    return longest;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The last status line of a kind that cupsd shows as the printer's state.
std::string lastProblemLine(const std::string& errors) {
    std::istringstream in(errors);
    std::string last;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ERROR: ", 0) == 0 || line.rfind("CRIT: ", 0) == 0) {
            last = line;
        }
    }
    return last;
}

TEST(Cardweave, HelpVersionAndUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string errors;
    };
    const std::string usageLine = "usage: " + kQueue +
                                  " job-id user title copies options [file]\n"
                                  "       Use --help or -h to see all possible options.\n";
    const Case cases[] = {
        {{"--HELP"}, "--help", ""},       {{"-h"}, "--help", ""},
        {{"--Version"}, "", "1.3.5.5\n"}, {{"word"}, "", usageLine},
        {{"1", "2", "3"}, "", usageLine}, {{"1", "2", "3", "4", "5", "6", "7"}, "", usageLine},
    };
    for (const Case& test : cases) {
        const FilterProcess::Result run = runFilter(kQueue, test.arguments, "", {});
        EXPECT_EQ(run.exitCode, 1) << test.arguments[0];
        if (test.output.empty()) {
            EXPECT_EQ(run.output, "") << test.arguments[0];
        } else {
            EXPECT_TRUE(contains(run.output, test.output)) << run.output;
        }
        EXPECT_EQ(run.errors, test.errors) << test.arguments[0];
    }
}

TEST(Cardweave, ACommandFileEndsWithZeroWithoutRasterOrCore) {
    TemporaryDirectory folder;
    std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
    environment.push_back("CONTENT_TYPE=application/vnd.cups-command");
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments(""), "#CUPS-COMMAND\nNoSuchCommand\n", environment);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(contains(run.errors, "PAGE:"));

    std::vector<std::string> arguments = jobArguments("");
    arguments.push_back(folder.file("missing-commands"));
    const FilterProcess::Result missing = runFilter(kQueue, arguments, "", environment);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.errors, "ERROR: ERROR: Unable to open command file -  " +
                                             folder.file("missing-commands")))
        << missing.errors;
}

// Whichever way the raster comes, on standard input or as the document file CUPS names when
// this filter is the first of its chain, it gives the same printer stream.
TEST(Cardweave, EveryPageBecomesAWholeCard) {
    TemporaryDirectory folder;
    const RasterIn ways[] = {RasterIn::StandardInput, RasterIn::NamedFile};
    std::vector<std::string> outputs;
    for (RasterIn way : ways) {
        SCOPED_TRACE(way == RasterIn::NamedFile ? "named file" : "standard input");
        const FilterProcess::Result run = runFilter(kQueue, jobArguments(""), cardPages(2),
                                                    environmentFor(writePpd(folder), folder), way);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(contains(run.errors, "PAGE: 1 of 1\n"));
        EXPECT_TRUE(contains(run.errors, "PAGE: 2 of 1\n"));
        EXPECT_TRUE(contains(run.errors, "Ready to print."));
        EXPECT_FALSE(contains(run.errors, "ERROR:")) << run.errors;
        EXPECT_FALSE(contains(run.errors, "CRIT:")) << run.errors;
        const cmdstream::JobSummary job = summaryOf(run.output);
        EXPECT_EQ(job.cards, 2u);
        EXPECT_EQ(job.lineWidth, 768u);
        ASSERT_FALSE(job.panels.empty());
        for (const auto& panel : job.panels) {
            EXPECT_EQ(panel.side, 1u); // the front
        }
        outputs.push_back(run.output);
    }
    EXPECT_TRUE(outputs[0] == outputs[1]);
}

// A document file that cannot be opened ends the job before anything reaches the printer, and
// the last line cupsd shows names it and why; standard input is never read in its place.
TEST(Cardweave, ARasterFileThatCannotBeOpenedFailsTheJobBeforeAnyOutput) {
    TemporaryDirectory folder;
    struct Case {
        std::string label;
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {"missing", folder.file("missing.ras"), "No such file or directory"},
        {"a folder", folder.path(), "Is a directory"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> arguments = jobArguments("");
        arguments.push_back(test.path);
        const FilterProcess::Result run = runFilter(kQueue, arguments, pagesOf({90}, 1, 16),
                                                    environmentFor(writePpd(folder), folder));
        EXPECT_EQ(run.exitCode, 1) << test.label << run.errors;
        EXPECT_EQ(run.output.size(), 0u) << test.label;
        EXPECT_FALSE(contains(run.errors, "PAGE:")) << test.label << run.errors;
        EXPECT_EQ(lastProblemLine(run.errors),
                  "ERROR: Cannot open '" + test.path + "' for reading: " + test.why)
            << test.label << run.errors;
    }
}

TEST(Cardweave, CopiesOnStandardOutputPauseOneSecondAfterEach) {
    TemporaryDirectory folder;
    const std::string sleeps = folder.file("sleeps");
    std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
    environment.push_back("RDF_SLEEP_LOG=" + sleeps);
    const FilterProcess::Result one =
        runFilter(kQueue, jobArguments(""), cardPages(1), environmentFor(writePpd(folder), folder));
    const FilterProcess::Result three =
        runFilter(kQueue, jobArguments(""), cardPages(1, 3), environment);
    EXPECT_EQ(three.exitCode, 0) << three.errors;
    ASSERT_FALSE(one.output.empty());
    EXPECT_EQ(three.output, one.output + one.output + one.output);
    EXPECT_EQ(readFileText(sleeps), "1\n1\n1\n");
}

TEST(Cardweave, APageTheColourLinesCannotReadEndsTheLoopAndTheCardsBeforeItPrint) {
    TemporaryDirectory folder;
    MemoryRaster raster;
    raster.addPage(MemoryRaster::rgbHeader(626, 999), Bytes(size_t(626) * 999 * 3, 90));
    cups_page_header2_t deep = MemoryRaster::rgbHeader(626, 4);
    deep.cupsBitsPerColor = 16;
    deep.cupsBitsPerPixel = 48;
    deep.cupsBytesPerLine = 626 * 6;
    raster.addPage(deep, Bytes(size_t(626) * 4 * 6, 7));
    const FilterProcess::Result run = runFilter(
        kQueue, jobArguments(""), std::string(raster.bytes().begin(), raster.bytes().end()),
        environmentFor(writePpd(folder), folder));
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(contains(run.errors, "PAGE: 2 of 1\n"));
    EXPECT_TRUE(contains(run.errors, "ERROR: " + kQueue +
                                         ": cupsBitsPerColor=16 (should be 8), cupsColorSpace=1 "
                                         "(should be 1)"))
        << run.errors;
    EXPECT_FALSE(contains(run.errors, "Ready to print."));
    EXPECT_EQ(summaryOf(run.output).cards, 1u);
}

TEST(Cardweave, AColourSpaceNumberOutsideTheEnumerationIsReportedAsANumber) {
    TemporaryDirectory folder;
    MemoryRaster raster;
    raster.addPage(MemoryRaster::rgbHeader(626, 999), Bytes(size_t(626) * 999 * 3, 90));
    cups_page_header2_t odd = MemoryRaster::rgbHeader(626, 4);
    std::strcpy(odd.MediaType, "odd-colour-space");
    raster.addPage(odd, Bytes(size_t(626) * 4 * 3, 7));
    // The raster library writes only colour spaces it knows.
    std::string stream(raster.bytes().begin(), raster.bytes().end());
    setHeaderField(stream, "odd-colour-space", offsetof(cups_page_header2_t, cupsColorSpace), 256);
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments(""), stream, environmentFor(writePpd(folder), folder));
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(contains(run.errors, "ERROR: " + kQueue +
                                         ": cupsBitsPerColor=8 (should be 8), cupsColorSpace=256 "
                                         "(should be 1)"))
        << run.errors;
    EXPECT_EQ(summaryOf(run.output).cards, 1u);
}

// A raster that ends inside a page's rows (a filter before this one failed) fails the job, and
// that page's card goes out not at all: the whole cards before it go out as a job of only their
// pages does.
TEST(Cardweave, ARasterCutInsideAPageFailsTheJobAndItsCardStaysOut) {
    struct Case {
        std::string label;
        std::string options;
        int cutPage;     // the page the raster ends in
        int pagesBefore; // the pages of the whole cards before it
        unsigned cards;  // those cards
        RasterIn way = RasterIn::StandardInput;
    };
    const std::string twoSided = "PrintBothSides=True";
    const Case cases[] = {
        {"one-sided, page 1", "", 1, 0, 0},
        {"one-sided, page 2", "", 2, 1, 1},
        {"two-sided, back of card 1", twoSided, 2, 0, 0},
        {"two-sided, front of card 2", twoSided, 3, 2, 1},
        {"two-sided, back of card 2", twoSided, 4, 2, 1},
        // A document file that a filter before this one, or a copy, left cut short.
        {"one-sided, page 2, named file", "", 2, 1, 1, RasterIn::NamedFile},
        {"two-sided, back of card 2, named file", twoSided, 4, 2, 1, RasterIn::NamedFile},
    };
    constexpr unsigned kRows = 16;
    struct Runs {
        FilterProcess::Result cut;
        FilterProcess::Result before; // the pages of the whole cards alone
    };
    const std::vector<Runs> runs = concurrently(cases, [&](const Case& test) {
        std::vector<cups_page_header2_t> pages(test.cutPage, MemoryRaster::rgbHeader(626, kRows));
        std::strcpy(pages.back().MediaType, "cut-page");
        std::string stream = rasterOf(pages);
        stream.resize(headerAt(stream, "cut-page") + sizeof(cups_page_header2_t) +
                      size_t(626) * 3 * kRows / 2);
        TemporaryDirectory folder;
        const std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
        Runs result;
        result.cut = runFilter(kQueue, jobArguments(test.options), stream, environment, test.way);
        if (test.pagesBefore > 0) {
            pages.resize(test.pagesBefore);
            result.before =
                runFilter(kQueue, jobArguments(test.options), rasterOf(pages), environment);
        }
        return result;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& run = runs[index].cut;
        EXPECT_EQ(run.exitCode, 1) << test.label << run.errors;
        EXPECT_TRUE(
            contains(run.errors, "ERROR: " + kQueue + ": The page ended after 8 of its 16 rows."))
            << test.label << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << test.label;
        if (test.cards > 0) {
            EXPECT_EQ(summaryOf(run.output).cards, test.cards) << test.label;
        }
        EXPECT_TRUE(run.output == runs[index].before.output) << test.label;
    }
}

TEST(Cardweave, AJobWithoutPagesFails) {
    TemporaryDirectory folder;
    // A raster stream that holds its sync word and nothing else.
    const uint32_t sync = CUPS_RASTER_SYNCv2;
    const std::string empty(reinterpret_cast<const char*>(&sync), sizeof sync);
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments(""), empty, environmentFor(writePpd(folder), folder));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(countOf(run.errors, "ERROR: " + kQueue + ": No pages found!"), 2u) << run.errors;
    EXPECT_FALSE(contains(run.errors, "Ready to print."));
    EXPECT_EQ(run.output, "");
}

// A model file that cannot be read or parsed is the installation's fault, not the page's: the
// job fails before any page is read, and the last line cupsd shows names the file and why.
TEST(Cardweave, AModelFileThatCannotBeReadFailsTheJobBeforeAnyPage) {
    struct Case {
        std::string label;
        std::string text; // none: no such file
        std::string why;
    };
    const Case cases[] = {
        {"missing", "", "' for reading: No such file or directory"},
        {"malformed", "<printer><model name=\"Ostravine CP40\">",
         "' cannot be used: it is not a printer-model document"},
    };
    for (const Case& test : cases) {
        TemporaryDirectory folder;
        const std::string models = folder.file("models.xml");
        if (!test.text.empty()) {
            folder.write("models.xml", test.text);
        }
        const std::string ppd =
            writePpd(folder, {{"*XmlFilename:", "*XmlFilename: \"" + models + "\""}});
        const FilterProcess::Result run =
            runFilter(kQueue, jobArguments(""), pagesOf({90}, 1, 16), environmentFor(ppd, folder));
        EXPECT_EQ(run.exitCode, 1) << test.label << run.errors;
        EXPECT_EQ(run.output, "") << test.label;
        EXPECT_FALSE(contains(run.errors, "PAGE:")) << test.label << run.errors;
        EXPECT_FALSE(contains(run.errors, "HWResolution")) << test.label << run.errors;
        EXPECT_FALSE(contains(run.errors, "No pages found")) << test.label << run.errors;
        const std::string last = lastProblemLine(run.errors);
        EXPECT_TRUE(contains(last, "'" + models + test.why)) << test.label << run.errors;
        EXPECT_EQ(last.rfind("ERROR: ", 0), 0u) << test.label << last;
    }
}

// The copies are the largest of the Copies setting, the raster's NumCopies and, where no filter
// before this one can have made them (the document is CUPS raster, or the program is run by hand
// on a document file), the job's copies on the command line. Anything but a whole number above 0
// there counts as none.
TEST(Cardweave, CopiesAreTheLargestOfTheSettingTheRasterAndAJobOfRaster) {
    const std::string raster = "CONTENT_TYPE=application/vnd.cups-raster";
    const std::string pdf = "CONTENT_TYPE=application/pdf";
    struct Case {
        std::string label;
        std::string copiesOption;
        unsigned numCopies;
        std::string jobCopies; // argv[4]
        std::string contentType;
        RasterIn in;
        size_t expected;
    };
    const Case cases[] = {
        {"setting", "Copies=3", 1, "1", "", RasterIn::StandardInput, 3},
        {"raster above setting", "Copies=2", 4, "1", "", RasterIn::StandardInput, 4},
        {"NumCopies of -1", "", 0xFFFFFFFFu, "1", "", RasterIn::StandardInput, 1},
        {"raster job", "", 1, "2", raster, RasterIn::StandardInput, 2},
        {"raster job from a file", "", 1, "3", raster, RasterIn::NamedFile, 3},
        {"file run by hand", "", 1, "2", "", RasterIn::NamedFile, 2},
        {"standard input by hand", "", 1, "2", "", RasterIn::StandardInput, 1},
        {"pdf job", "", 1, "3", pdf, RasterIn::StandardInput, 1},
        {"pdf job, copies in the raster", "", 3, "3", pdf, RasterIn::StandardInput, 3},
        {"raster job, NumCopies above", "", 4, "2", raster, RasterIn::StandardInput, 4},
        {"raster job, setting above", "Copies=5", 1, "2", raster, RasterIn::StandardInput, 5},
        {"zero", "", 1, "0", raster, RasterIn::StandardInput, 1},
        {"negative", "", 1, "-2", raster, RasterIn::StandardInput, 1},
        {"word", "", 1, "abc", raster, RasterIn::StandardInput, 1},
        {"empty", "", 1, "", raster, RasterIn::StandardInput, 1},
        {"number and more", "", 1, "2x", raster, RasterIn::StandardInput, 1},
        {"sign", "", 1, "+2", raster, RasterIn::StandardInput, 1},
    };
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [&](const Case& test) {
        TemporaryDirectory folder;
        const std::string print = folder.file("print.bin");
        // PrintToFile: the copies without the one-second pauses.
        const std::string ppd = writePpd(folder, {}, {"*PrintToFile: \"" + print + "\""});
        std::vector<std::string> environment = environmentFor(ppd, folder);
        if (!test.contentType.empty()) {
            environment.push_back(test.contentType);
        }
        std::vector<std::string> arguments = jobArguments(test.copiesOption);
        arguments[3] = test.jobCopies;
        FilterProcess::Result run =
            runFilter(kQueue, arguments, pagesOf({90}, test.numCopies, 16), environment, test.in);
        run.output = readFileText(print);
        return run;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& run = runs[index];
        SCOPED_TRACE(test.label);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.output.empty()) << run.errors;
        const std::string one = run.output.substr(0, run.output.size() / test.expected);
        std::string copies;
        for (size_t copy = 0; copy < test.expected; ++copy) {
            copies += one;
        }
        EXPECT_TRUE(run.output == copies) << run.output.size() << " bytes";
        if (run.output != copies) {
            continue;
        }
        const cmdstream::JobSummary job = summaryOf(one);
        EXPECT_EQ(job.cards, 1u);
        EXPECT_EQ(job.streamBytes * test.expected, run.output.size());
    }
}

// A page that does not print (refused, cut short, or the front of a card whose back is
// refused) sets no copies: the cards before it go out as often as the last page that printed
// asks.
TEST(Cardweave, TheCopiesAreThoseOfTheLastPageThatPrinted) {
    struct Page {
        unsigned copies;
        bool refused = false;
    };
    struct Case {
        std::string label;
        std::string options;
        std::vector<Page> pages;
        bool cutLast;  // the raster ends inside the last page instead
        size_t copies; // of the stream of the first card
    };
    const Case cases[] = {
        {"refused page asks for more", "", {{1}, {3, true}}, false, 1},
        {"refused page asks for fewer", "", {{2}, {1, true}}, false, 2},
        {"page cut short", "", {{1}, {3}}, true, 1},
        {"back refused", "PrintBothSides=True", {{1}, {1}, {3}, {3, true}}, false, 1},
    };
    constexpr unsigned kRows = 16;
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [&](const Case& test) {
        std::vector<cups_page_header2_t> headers;
        for (const Page& page : test.pages) {
            cups_page_header2_t header = MemoryRaster::rgbHeader(626, kRows);
            header.NumCopies = page.copies;
            if (page.refused) {
                header.cupsBitsPerColor = 16;
                header.cupsBitsPerPixel = 48;
                header.cupsBytesPerLine = 626 * 6;
            }
            headers.push_back(header);
        }
        std::strcpy(headers.back().MediaType, "last-page");
        std::string stream = rasterOf(headers);
        if (test.cutLast) {
            stream.resize(headerAt(stream, "last-page") + sizeof(cups_page_header2_t) + 626 * 3);
        }
        TemporaryDirectory folder;
        // PrintToFile: the copies without the one-second pauses.
        const std::string print = folder.file("print.bin");
        const std::string ppd = writePpd(folder, {}, {"*PrintToFile: \"" + print + "\""});
        FilterProcess::Result run =
            runFilter(kQueue, jobArguments(test.options), stream, environmentFor(ppd, folder));
        run.output = readFileText(print);
        return run;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& run = runs[index];
        EXPECT_EQ(run.exitCode, 1) << test.label << run.errors;
        ASSERT_FALSE(run.output.empty()) << test.label << run.errors;
        const std::string first = run.output.substr(0, run.output.size() / test.copies);
        std::string copies;
        for (size_t copy = 0; copy < test.copies; ++copy) {
            copies += first;
        }
        ASSERT_TRUE(run.output == copies) << test.label;
        EXPECT_EQ(summaryOf(first).cards, 1u) << test.label;
    }
}

TEST(Cardweave, PrintToFileInAMissingFolderWritesNothingAnywhere) {
    TemporaryDirectory folder;
    const std::string ppd =
        writePpd(folder, {}, {"*PrintToFile: \"" + folder.file("missing/print.bin") + "\""});
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments(""), cardPages(1), environmentFor(ppd, folder));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(contains(run.errors, "Ready to print."));
}

// A copy to the PrintToFile or TeeToFile file that cannot be written fails the job as a failed
// copy to standard output does. A device is written as it is: /dev/full takes nothing.
TEST(Cardweave, AFailedCopyToTheDebugFileIsAFailedJob) {
    for (const std::string attribute : {"PrintToFile", "TeeToFile"}) {
        TemporaryDirectory folder;
        const std::string ppd = writePpd(folder, {}, {"*" + attribute + ": \"/dev/full\""});
        const FilterProcess::Result run =
            runFilter(kQueue, jobArguments(""), cardPages(1), environmentFor(ppd, folder));
        EXPECT_EQ(run.exitCode, 1) << attribute << run.errors;
        EXPECT_TRUE(
            contains(run.errors, "ERROR: Failed to copy the print job: No space left on device"))
            << attribute << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << attribute << run.errors;
        if (attribute == "TeeToFile") {
            // The printer has had its copy.
            EXPECT_EQ(summaryOf(run.output).cards, 1u);
        } else {
            EXPECT_EQ(run.output, "");
        }
    }
}

// CUPS's image filter centres a picture and says where it put it in the ImagingBoundingBox: that
// is where the image lies, not which way up it is. Only the rotation settings turn a page.
TEST(Cardweave, WhereTheImageLiesOnThePageNeverTurnsIt) {
    const ImageOrigin origins[] = {{0, 0}, {0, 7}, {12, 0}};
    struct Case {
        ImageOrigin origin;
        std::string options;
    };
    std::vector<Case> cases;
    for (const std::string options : {"", "RotateImageFront=True"}) {
        for (ImageOrigin origin : origins) {
            cases.push_back({origin, options});
        }
    }
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [&](const Case& test) {
        TemporaryDirectory folder;
        return runFilter(kQueue, jobArguments(test.options), pagesOf({90}, 1, 999, test.origin),
                         environmentFor(writePpd(folder), folder));
    });
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(test.options + " origin " + std::to_string(test.origin.left) + "," +
                     std::to_string(test.origin.bottom));
        EXPECT_EQ(runs[index].exitCode, 0) << runs[index].errors;
        ASSERT_EQ(summaryOf(runs[index].output).cards, 1u);
        // Each the same card as the page at the origin with the same settings.
        const FilterProcess::Result& atOrigin = runs[index - index % std::size(origins)];
        EXPECT_TRUE(runs[index].output == atOrigin.output);
    }
    // The setting does turn the page.
    EXPECT_FALSE(runs[0].output == runs[std::size(origins)].output);
}

TEST(Cardweave, TwoSidedJobsAndTheirMagneticTracks) {
    struct Case {
        std::string options;
        unsigned cards;
        unsigned tracks;
        std::vector<unsigned>
            sides; // of the panels in stream order (1 front, 2 back), each run once
    };
    const Case cases[] = {
        {"MagTrack1=ABC123", 2, 2, {1}},
        {"PrintBothSides=True MagTrack1=ABC123", 1, 1, {1, 2}},
        {"PrintBackonFront=True MagTrack1=ABC123", 1, 1, {1, 2}},
        {"PrintBothSides=True PrintBackOnly=True MagTrack1=ABC123", 2, 2, {2}},
    };
    for (const Case& test : cases) {
        TemporaryDirectory folder;
        const FilterProcess::Result run =
            runFilter(kQueue, jobArguments(test.options), cardPages(2),
                      environmentFor(writePpd(folder), folder));
        EXPECT_EQ(run.exitCode, 0) << test.options << run.errors;
        const cmdstream::JobSummary job = summaryOf(run.output);
        EXPECT_EQ(job.cards, test.cards) << test.options;
        EXPECT_EQ(job.magneticTracks, test.tracks) << test.options;
        std::vector<unsigned> sides;
        for (const auto& panel : job.panels) {
            if (sides.empty() || sides.back() != panel.side) {
                sides.push_back(panel.side);
            }
        }
        if (test.cards == 2) {
            sides.resize(1);
        }
        EXPECT_EQ(sides, test.sides) << test.options;
    }
}

// A track whose decoded text holds a zero byte cannot reach the encoder whole (the core takes a
// track as a C string): it is refused with an ERROR line and fails the job, never cut short.
TEST(Cardweave, ATrackWithAZeroByteIsRefusedNotCut) {
    TemporaryDirectory folder;
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments("MagTrack1=ABC MagTrack2=12%0034 Mag2ASCIIOffset=Null"),
                  cardPages(1), environmentFor(writePpd(folder), folder));
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(contains(run.errors, "ERROR: " + kQueue +
                                         ": Magnetic track 2 holds a zero byte at position 3 and "
                                         "is not encoded."))
        << run.errors;
    // The card still prints, with track 1 only.
    const cmdstream::JobSummary job = summaryOf(run.output);
    EXPECT_EQ(job.cards, 1u);
    EXPECT_EQ(job.magneticTracks, 1u);
}

// With the back printed first, the first page of a card is its back and is made as a back side
// is (turned, the back's masks): the same card as a two-sided job with the pages the other way.
TEST(Cardweave, BackOnFrontMakesTheFirstPageTheBackSide) {
    TemporaryDirectory folder;
    const auto environment = environmentFor(writePpd(folder), folder);
    const FilterProcess::Result backFirst =
        runFilter(kQueue, jobArguments("PrintBackonFront=True"), pagesOf({40, 200}), environment);
    const FilterProcess::Result frontFirst =
        runFilter(kQueue, jobArguments("PrintBothSides=True"), pagesOf({200, 40}), environment);
    ASSERT_EQ(backFirst.exitCode, 0) << backFirst.errors;
    ASSERT_EQ(frontFirst.exitCode, 0) << frontFirst.errors;
    const cmdstream::JobSummary one = summaryOf(backFirst.output);
    const cmdstream::JobSummary other = summaryOf(frontFirst.output);
    EXPECT_FALSE(sideLines(one, 2).empty());
    EXPECT_EQ(sideLines(one, 2), sideLines(other, 2));
    EXPECT_EQ(sideLines(one, 1), sideLines(other, 1));
    EXPECT_NE(sideLines(one, 1), sideLines(one, 2));
}

// A page of one colour gives each dye panel one flat line repeated down the whole image. The
// model's heat history is switched off here: it varies the heat along the lines on purpose.
TEST(Cardweave, AUniformPageGivesFlatNonZeroDyePanels) {
    struct Case {
        uint8_t red, green, blue;
        std::vector<unsigned> dyePanelIds;
    };
    const Case cases[] = {
        {128, 128, 128, {1, 2, 3}},
        {255, 0, 0, {1, 2}}, // no cyan in red
        {13, 148, 178, {1, 2, 3}},
    };
    TemporaryDirectory folder;
    std::string model = readFileText(std::string(RDF_DATA_DIR) + "/printer-models.xml");
    const std::string heatHistoryOn = "device_code=\"HD17\">true<";
    for (size_t at = model.find(heatHistoryOn); at != std::string::npos;
         at = model.find(heatHistoryOn, at)) {
        model.replace(at, heatHistoryOn.size(), "device_code=\"HD17\">false<");
    }
    const std::string ppd = writePpd(
        folder,
        {{"*XmlFilename:", "*XmlFilename: \"" + folder.write("printer-models.xml", model) + "\""}});
    for (const Case& test : cases) {
        const std::string colour = std::to_string(test.red) + "," + std::to_string(test.green) +
                                   "," + std::to_string(test.blue);
        Bytes rows(size_t(626) * 999 * 3);
        for (size_t at = 0; at < rows.size(); at += 3) {
            rows[at] = test.red;
            rows[at + 1] = test.green;
            rows[at + 2] = test.blue;
        }
        MemoryRaster raster;
        raster.addPage(MemoryRaster::rgbHeader(626, 999), rows);
        const FilterProcess::Result run = runFilter(
            kQueue, jobArguments(""), std::string(raster.bytes().begin(), raster.bytes().end()),
            environmentFor(ppd, folder));
        ASSERT_EQ(run.exitCode, 0) << colour << run.errors;
        std::vector<unsigned> dyePanelIds;
        for (const auto& panel : summaryOf(run.output).panels) {
            if (panel.panelId < 1 || panel.panelId > 3) {
                continue;
            }
            dyePanelIds.push_back(panel.panelId);
            // Every line the panel carries is blank or one and the same image line.
            const Bytes blank(panel.lines.front().size(), 0);
            const auto image = std::find_if(panel.lines.begin(), panel.lines.end(),
                                            [&](const Bytes& line) { return line != blank; });
            ASSERT_NE(image, panel.lines.end()) << colour << " panel " << panel.panelId;
            EXPECT_EQ(std::count(panel.lines.begin(), panel.lines.end(), *image), 999)
                << colour << " panel " << panel.panelId;
            EXPECT_EQ(std::count(panel.lines.begin(), panel.lines.end(), blank) + 999,
                      long(panel.lines.size()))
                << colour << " panel " << panel.panelId;
            EXPECT_GE(longestNonZeroRun(*image), 626u) << colour << " panel " << panel.panelId;
        }
        EXPECT_EQ(dyePanelIds, test.dyePanelIds) << colour;
    }
}

TEST(Cardweave, SigtermMidJobLeavesExactly600ZeroBytes) {
    const std::string pages = cardPages(3);
    for (RasterIn way : {RasterIn::StandardInput, RasterIn::NamedPipe}) {
        SCOPED_TRACE(way == RasterIn::NamedPipe ? "named pipe" : "standard input");
        TemporaryDirectory folder;
        FilterProcess filter(kQueue, jobArguments(""), environmentFor(writePpd(folder), folder),
                             std::string(), way);
        // The first page and part of the second.
        ASSERT_TRUE(filter.write(pages.substr(0, pages.size() / 2)));
        ASSERT_TRUE(filter.waitForErrors("PAGE: 2 of 1"));
        filter.signal(SIGTERM);
        const FilterProcess::Result run = filter.finish();
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output, std::string(600, '\0'));
        EXPECT_FALSE(contains(run.errors, "Ready to print."));
        EXPECT_FALSE(contains(run.errors, "PAGE: 3"));
    }
}

TEST(Cardweave, AFailedWriteToTheOutputIsAFailedJob) {
    TemporaryDirectory folder;
    FilterProcess filter(kQueue, jobArguments(""), environmentFor(writePpd(folder), folder),
                         "/dev/full");
    filter.write(cardPages(1));
    const FilterProcess::Result run = filter.finish();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.errors, "ERROR: ")) << run.errors;
    EXPECT_FALSE(contains(run.errors, "Ready to print."));
}

TEST(Cardweave, TheMonitorIsThePpdsProgramNeverOneAJobNames) {
    TemporaryDirectory folder;
    const auto recorder = [&](const std::string& name) {
        const std::string path =
            folder.write(name, "#!/bin/sh\necho \"$@\" > '" + folder.file(name + ".ran") + "'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    };
    const std::string monitor = recorder("monitor");
    const std::string intruder = recorder("intruder");
    const std::string ppd = writePpd(
        folder, {{"*Cardvigilitor:", "*Cardvigilitor: \"True\""},
                 {"*CardvigilitorFilename:", "*CardvigilitorFilename: \"" + monitor + "\""}});
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments("CardvigilitorFilename=" + intruder), cardPages(1),
                  environmentFor(ppd, folder));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(contains(run.errors, "Attempting to set CardvigilitorFilename to " + intruder +
                                         " is not allowed."))
        << run.errors;
    EXPECT_TRUE(contains(run.errors, "DEBUG: launch cardvigil, RasterFilterActive=True"));
    // The monitor is never waited for: give it time to write its record.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFileText(folder.file("monitor.ran")).empty() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(readFileText(folder.file("monitor.ran")), kQueue + " 32\n");
    EXPECT_EQ(readFileText(folder.file("intruder.ran")), "");
    EXPECT_EQ(summaryOf(run.output).cards, 1u);
}

// The names left in a folder.
std::vector<std::string> namesIn(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// CUPS cancels a job with SIGTERM to every filter of it, so the raster stops wherever the filter
// before this one was. Each point is a count of raster bytes taken before the signal; the program
// has taken them all and waits for more when it comes. Before the first page has started the
// signal ends the program at once; from then on it cancels the job.
TEST(CardweaveFaults, ACancelAtAnyPointOfTheRasterLeavesOnlyTheCancelBytes) {
    const size_t header = sizeof(cups_page_header2_t);
    // Short pages: the points lie inside pages as well as between them, quickly.
    const std::string raster = pagesOf({90, 90, 90}, 1, 40);
    // Where each page's header starts (the stream of fewer pages ends there), and the end.
    const std::vector<size_t> starts = {sizeof(uint32_t), pagesOf({90}, 1, 40).size(),
                                        pagesOf({90, 90}, 1, 40).size(), raster.size()};
    const size_t firstPage = starts[0] + header; // the first header taken whole
    const size_t points[] = {
        1,
        starts[0] + 100,
        firstPage - 1,
        firstPage,
        firstPage + 1,
        (firstPage + starts[1]) / 2,
        starts[1],
        starts[1] + header / 2,
        starts[1] + header + 1,
        (starts[1] + header + starts[2]) / 2,
        starts[2] + header,
        (starts[2] + header + starts[3]) / 2,
        starts[3] - 1,
        starts[3],
    };
    struct Point {
        std::string options;
        size_t taken;
    };
    std::vector<Point> cancels;
    // A turned page is read whole before its lines go out.
    for (const std::string options : {"", "RotateImageFront=True"}) {
        for (size_t taken : points) {
            cancels.push_back({options, taken});
        }
    }
    struct Cancelled {
        bool written = false;
        bool paged = false;   // the started page announced
        bool waiting = false; // everything taken, waiting for more
        FilterProcess::Result run;
        std::vector<std::string> left; // the names left in the job's temporary folder
    };
    const std::vector<Cancelled> cancelled = concurrently(cancels, [&](const Point& point) {
        Cancelled result;
        TemporaryDirectory folder;
        TemporaryDirectory jobTemporary;
        FilterProcess filter(kQueue, jobArguments(point.options),
                             environmentFor(writePpd(folder), jobTemporary));
        result.written = filter.write(raster.substr(0, point.taken));
        if (result.written && point.taken >= firstPage) {
            // The last page whose header it has, taken and started.
            const size_t page =
                size_t(std::upper_bound(starts.begin(), starts.end() - 1, point.taken - header) -
                       starts.begin());
            result.paged = filter.waitForErrors("PAGE: " + std::to_string(page) + " of");
        } else {
            result.paged = result.written;
        }
        result.waiting = result.paged && filter.waitUntilInputTaken();
        if (result.waiting) {
            filter.signal(SIGTERM);
            result.run = filter.finish(std::chrono::seconds(20));
            result.left = namesIn(jobTemporary.path());
        }
        return result;
    });
    for (size_t index = 0; index < cancels.size(); ++index) {
        const std::string& options = cancels[index].options;
        const size_t taken = cancels[index].taken;
        const Cancelled& result = cancelled[index];
        EXPECT_TRUE(result.written) << options << " " << taken;
        EXPECT_TRUE(result.paged) << options << " " << taken;
        EXPECT_TRUE(result.waiting) << options << " " << taken;
        if (!result.waiting) {
            continue;
        }
        const FilterProcess::Result& run = result.run;
        if (taken >= firstPage) {
            EXPECT_EQ(run.exitCode, 0) << options << " " << taken << run.errors;
            EXPECT_EQ(run.output, std::string(600, '\0')) << options << " " << taken;
            EXPECT_FALSE(contains(run.errors, "Ready to print.")) << options << " " << taken;
            EXPECT_FALSE(contains(run.errors, "ERROR:")) << options << " " << taken << run.errors;
        } else {
            EXPECT_EQ(run.signal, SIGTERM) << options << " " << taken << run.errors;
            EXPECT_EQ(run.output, "") << options << " " << taken;
        }
        for (const std::string& name : result.left) {
            EXPECT_EQ(name, "printjob.log") << options << " " << taken;
        }
    }
}

// The cancel handler is the job's to its end: a SIGTERM after the copies have started, even in
// the pause after the last copy (or during the TeeToFile copy after it), still cancels the job.
// The preloaded sleep sends the signal in the pause it is asked to.
TEST(CardweaveFaults, ACancelWhileTheCopiesGoOutCancelsTheJob) {
    struct Case {
        unsigned copies;
        int signalledPause; // the pause (counted from 1) in which SIGTERM arrives
        bool tee;
        size_t copiesWritten;
    };
    const Case cases[] = {
        {1, 1, false, 1}, // after the only copy
        {3, 3, false, 3}, // after the last of three
        {3, 2, false, 2}, // between two copies: the third is not written
        {1, 1, true, 1},  // after the last copy, the TeeToFile copy still to come
    };
    TemporaryDirectory reference;
    const FilterProcess::Result one = runFilter(kQueue, jobArguments(""), cardPages(1),
                                                environmentFor(writePpd(reference), reference));
    ASSERT_EQ(one.exitCode, 0) << one.errors;
    ASSERT_EQ(summaryOf(one.output).cards, 1u);
    for (const Case& test : cases) {
        const std::string label = std::to_string(test.copies) + " copies, SIGTERM in pause " +
                                  std::to_string(test.signalledPause) +
                                  (test.tee ? ", TeeToFile" : "");
        TemporaryDirectory folder;
        const std::vector<std::string> added =
            test.tee ? std::vector<std::string>{"*TeeToFile: \"" + folder.file("tee.bin") + "\""}
                     : std::vector<std::string>{};
        std::vector<std::string> environment = environmentFor(writePpd(folder, {}, added), folder);
        environment.push_back("RDF_SLEEP_SIGTERM_AT=" + std::to_string(test.signalledPause));
        const FilterProcess::Result run =
            runFilter(kQueue, jobArguments(""), cardPages(1, test.copies), environment);
        EXPECT_EQ(run.signal, 0) << label;
        EXPECT_EQ(run.exitCode, 0) << label << run.errors;
        std::string expected;
        for (size_t copy = 0; copy < test.copiesWritten; ++copy) {
            expected += one.output;
        }
        expected += std::string(600, '\0');
        EXPECT_EQ(run.output.size(), expected.size()) << label;
        EXPECT_TRUE(run.output == expected) << label;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << label << run.errors;
        EXPECT_FALSE(contains(run.errors, "ERROR:")) << label << run.errors;
    }
}

// Card pages of noise (a fixed sequence): each card's stream is about two megabytes, far more
// than a pipe or one block of the copy holds.
std::string noisePages(int pages) {
    MemoryRaster raster;
    uint32_t state = 12345;
    for (int page = 0; page < pages; ++page) {
        Bytes rows(size_t(626) * 999 * 3);
        for (uint8_t& byte : rows) {
            state = state * 1664525u + 1013904223u;
            byte = uint8_t(state >> 24);
        }
        raster.addPage(MemoryRaster::rgbHeader(626, 999), rows);
    }
    return std::string(raster.bytes().begin(), raster.bytes().end());
}

// CUPS cancels a job while a copy goes out to a printer that has stopped taking data: the
// program is waiting in a write to standard output when SIGTERM comes. The copy stops there (at
// the latest at the next block of the spool) instead of going out whole; the printer gets a
// beginning of the stream, then the 600 zero bytes, and the job ends cancelled.
TEST(CardweaveFaults, ACancelWhileACopyIsWrittenStopsItThere) {
    // One card: its copy alone spans many blocks.
    const std::string raster = noisePages(1);
    TemporaryDirectory reference;
    const FilterProcess::Result one =
        runFilter(kQueue, jobArguments(""), raster, environmentFor(writePpd(reference), reference));
    ASSERT_EQ(one.exitCode, 0) << one.errors;
    ASSERT_EQ(summaryOf(one.output).cards, 1u);
    const size_t copy = one.output.size();
    // After the signal no more goes out than the pipe to the printer held (a page or two): a copy
    // that went on to the end of its block (64 KiB) or to its end would show.
    const size_t slack = 16384;
    const size_t block = 65536;
    ASSERT_GT(copy, 16 * block);
    struct Case {
        unsigned copies;
        size_t readBeforeCancel; // bytes the printer takes before it stalls, early in a block
        unsigned signals;        // a second SIGTERM comes while the zero bytes wait
    };
    const Case cases[] = {
        {1, 16, 1},                            // at the start of the only copy
        {1, copy / 2 / block * block + 16, 1}, // in the middle of it
        {3, copy + 16, 1},                     // at the start of the second of three copies
        {3, copy + 5 * block + 16, 1},         // in the second of three copies
        {1, 16, 2},                            // the zero bytes still go out whole
        {3, copy + 16, 2},
    };
    struct Cancelled {
        bool stalled = false; // the printer took its bytes, then the program waited to write
        std::string output;   // everything the printer got
        FilterProcess::Result run;
    };
    const std::vector<Cancelled> cancelled = concurrently(cases, [&](const Case& test) {
        Cancelled result;
        TemporaryDirectory folder;
        FilterProcess filter(kQueue, jobArguments("Copies=" + std::to_string(test.copies)),
                             environmentFor(writePpd(folder), folder),
                             FilterProcess::PipedOutput::Yes);
        if (!filter.write(raster)) {
            return result;
        }
        filter.closeInput();
        std::string& output = result.output;
        output.reserve(test.readBeforeCancel + slack + 600);
        while (output.size() < test.readBeforeCancel) {
            const std::string part =
                filter.readOutput(std::min<size_t>(65536, test.readBeforeCancel - output.size()));
            if (part.empty()) {
                return result;
            }
            output += part;
        }
        // The printer stalls: the program waits in its write.
        for (unsigned signal = 0; signal < test.signals; ++signal) {
            if (!filter.waitUntilAsleep()) {
                return result;
            }
            filter.signal(SIGTERM);
        }
        result.stalled = true;
        for (std::string part = filter.readOutput(65536); !part.empty();
             part = filter.readOutput(65536)) {
            output += part;
        }
        result.run = filter.finish();
        return result;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const std::string label = std::to_string(test.copies) + " copies, " +
                                  std::to_string(test.readBeforeCancel) + ", " +
                                  std::to_string(test.signals) + " SIGTERM";
        const std::string& output = cancelled[index].output;
        const FilterProcess::Result& run = cancelled[index].run;
        EXPECT_TRUE(cancelled[index].stalled) << label << ": read " << output.size();
        if (!cancelled[index].stalled) {
            continue;
        }
        EXPECT_EQ(run.signal, 0) << label;
        EXPECT_EQ(run.exitCode, 0) << label << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << label << run.errors;
        EXPECT_FALSE(contains(run.errors, "ERROR:")) << label << run.errors;
        EXPECT_GE(output.size(), test.readBeforeCancel + 600) << label;
        if (output.size() < test.readBeforeCancel + 600) {
            continue;
        }
        const size_t sent = output.size() - 600;
        EXPECT_TRUE(output.substr(sent) == std::string(600, '\0')) << label << ": no zero bytes";
        EXPECT_LE(sent, test.readBeforeCancel + slack) << label << ", copy " << copy;
        std::string copies;
        for (unsigned number = 0; number < test.copies; ++number) {
            copies += one.output;
        }
        EXPECT_TRUE(copies.compare(0, sent, output, 0, sent) == 0)
            << label << ": not the beginning of the copies";
    }
}

// The printer's end of standard output goes away while the copies are written: the job failed.
TEST(CardweaveFaults, AnOutputClosedWhileTheCopiesAreWrittenIsAFailedJob) {
    TemporaryDirectory folder;
    FilterProcess filter(kQueue, jobArguments("Copies=3"), environmentFor(writePpd(folder), folder),
                         FilterProcess::PipedOutput::Yes);
    ASSERT_TRUE(filter.write(cardPages(1)));
    filter.closeInput();
    // The first bytes of the first copy have arrived: the copies are being written.
    ASSERT_FALSE(filter.readOutput(16).empty());
    filter.closeOutput();
    const FilterProcess::Result run = filter.finish();
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(contains(run.errors, "ERROR: Cannot write the print job to standard output"))
        << run.errors;
    EXPECT_FALSE(contains(run.errors, "Ready to print."));
}

// CUPS cancels a job with SIGTERM to every filter and to the backend at once: the backend may be
// gone before the cancel's zero bytes or the rest of a copy reach it. The write that fails then is
// part of the cancel, not a failed job: no ERROR line for cupsd to show on the queue, and the
// cancel's exit code.
TEST(CardweaveFaults, ACancelWhoseOutputHasGoneEndsQuietly) {
    enum class When { InPage2, WhileACopyWaits };
    const When cases[] = {When::InPage2, When::WhileACopyWaits};
    const std::string pages = cardPages(2);
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [&](When when) {
        TemporaryDirectory folder;
        FilterProcess filter(kQueue, jobArguments("Copies=3"),
                             environmentFor(writePpd(folder), folder),
                             FilterProcess::PipedOutput::Yes);
        if (when == When::InPage2) {
            // The backend has gone already; the filter has written nothing yet.
            filter.closeOutput();
            if (!filter.write(pages.substr(0, pages.size() * 3 / 4)) ||
                !filter.waitForErrors("PAGE: 2 of")) {
                return FilterProcess::Result();
            }
            filter.signal(SIGTERM);
        } else {
            if (!filter.write(pages)) {
                return FilterProcess::Result();
            }
            filter.closeInput();
            // The printer has taken the first bytes, then stalls: the filter waits in a write.
            if (filter.readOutput(16).empty() || !filter.waitUntilAsleep()) {
                return FilterProcess::Result();
            }
            filter.signal(SIGTERM);
            filter.closeOutput();
        }
        return filter.finish();
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const FilterProcess::Result& run = runs[index];
        SCOPED_TRACE(cases[index] == When::InPage2 ? "in page 2" : "while a copy waits");
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_FALSE(contains(run.errors, "ERROR:")) << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << run.errors;
    }
}

// A page header that asks for far more than a card is refused before anything is made for it,
// whatever the rest of the stream holds: the job fails at once with the cards before it.
TEST(CardweaveFaults, APageFarLargerThanACardIsRefusedWithoutBeingRead) {
    struct Case {
        unsigned width;
        unsigned height;
    };
    const Case cases[] = {{100000, 4}, {626, 100000}, {100000, 100000}};
    for (const Case& test : cases) {
        TemporaryDirectory folder;
        MemoryRaster raster;
        raster.addPage(MemoryRaster::rgbHeader(626, 999), Bytes(size_t(626) * 999 * 3, 90));
        // The header and a few of its rows: the stream of such a page is never read to its end.
        raster.addPage(MemoryRaster::rgbHeader(test.width, test.height),
                       Bytes(size_t(test.width) * 3 * 2, 7));
        const FilterProcess::Result run = runFilter(
            kQueue, jobArguments(""), std::string(raster.bytes().begin(), raster.bytes().end()),
            environmentFor(writePpd(folder), folder));
        const std::string label = std::to_string(test.width) + "x" + std::to_string(test.height);
        EXPECT_EQ(run.exitCode, 1) << label << run.errors;
        EXPECT_TRUE(contains(run.errors, "PAGE: 2 of 1\n")) << label;
        EXPECT_TRUE(contains(
            run.errors, "ERROR: " + kQueue + ": cupsWidth=" + std::to_string(test.width) +
                            " (should be 1 to 1264), cupsHeight=" + std::to_string(test.height) +
                            " (should be 1 to 1264)"))
            << label << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << label;
        EXPECT_FALSE(contains(run.errors, "malloc")) << label;
        EXPECT_EQ(summaryOf(run.output).cards, 1u) << label;
    }
}

// Every reply the filter and its monitor ask for (supplies, resolution, status) is a good
// answer followed by line breaks and CUPS control lines: the answers are used, and everything
// the printer wrote stays inside the lines of standard error that carry it. The status goes on
// to the monitor, which the filter starts as CUPS would and which asks the printer too.
TEST(CardweaveFaults, PrinterRepliesNeverStartALineOfStandardError) {
    for (const std::string& lineBreak : injectionLineBreaks()) {
        const std::string tail = injectionTail(lineBreak);
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        PrinterSimulator printer;
        QueryReplies replies;
        printer.answerQueries(replies.answerer());
        replies.set(ribbonQuery(), "CMD_SUCCESSFUL MEM:0 Ribbon Info:0,0,0,7" + tail + ";");
        replies.set(filmQuery(), "CMD_SUCCESSFUL Film Info:0,0,0,1" + tail + ";");
        replies.set(laminateQuery(0), "CMD_SUCCESSFUL Lam Info:0,0,0,0" + tail + ";");
        replies.set(laminateQuery(1), "CMD_SUCCESSFUL Lam Info:0,0,0,-1" + tail + ";");
        replies.set(resolutionQuery(), "CMD_SUCCESSFUL PR:1" + tail + ";");
        replies.set(statusQuery(), "CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32" + tail + ";");

        TemporaryDirectory folder;
        const std::vector<std::pair<std::string, std::string>> detecting = {
            {"*RibbonAutoDetect:", "*RibbonAutoDetect: \"True\""},
            {"*LamAutoDetect:", "*LamAutoDetect: \"True\""},
            {"*Cardvigilitor:", "*Cardvigilitor: \"True\""}};
        std::vector<std::string> environment = environmentFor(writePpd(folder, detecting), folder);
        environment.push_back("DEVICE_URI=socket://" + printer.host() + ":9100");
        environment.push_back("CARDVIGIL_STATUS_DIR=" + std::string(RDF_DATA_DIR) + "/status");

        // A job: supplies and status before the first page, then the monitor, which the filter
        // does not wait for.
        FilterProcess job(kQueue, jobArguments(""), environment);
        job.write(cardPages(1));
        job.closeInput();
        EXPECT_TRUE(job.waitForErrors("DEBUG: Status Monitor: finished"));
        const FilterProcess::Result printed = job.finish();
        EXPECT_EQ(printed.exitCode, 0) << printed.errors;
        EXPECT_TRUE(contains(printed.errors, "PPD: DefaultRibbon=YMCKO\n")) << printed.errors;
        EXPECT_TRUE(contains(printed.errors, "Status Monitor argv 2: 32")) << printed.errors;
        EXPECT_TRUE(contains(printed.errors, "Status Monitor: failed to detect start"))
            << printed.errors;
        EXPECT_EQ(stderrFaultsIn(printed.errors), std::vector<std::string>()) << printed.errors;

        // A command file: every supply of a retransfer printer, and the resolution.
        const std::string retransferPpd =
            writePpd(folder, detecting, {}, std::string(RDF_TEST_PPD_DIR) + "/Ostravine-RT60.ppd");
        environment.push_back("PPD=" + retransferPpd);
        environment.push_back("CONTENT_TYPE=application/vnd.cups-command");
        const FilterProcess::Result configured =
            runFilter(kQueue, jobArguments(""), "#CUPS-COMMAND\nAutoConfigure\n", environment);
        EXPECT_EQ(configured.exitCode, 0) << configured.errors;
        for (const char* detected :
             {"PPD: DefaultRibbon=YMCKO\n", "PPD: DefaultFilm=Clear\n",
              "PPD: DefaultLamType1=ClearFilm\n", "PPD: DefaultLamType2=None\n",
              "PPD: DefaultResolution=600dpi\n"}) {
            EXPECT_TRUE(contains(configured.errors, detected)) << configured.errors;
        }
        EXPECT_EQ(stderrFaultsIn(configured.errors), std::vector<std::string>())
            << configured.errors;
    }
}

// Every text from outside that reaches a line of the filter's standard error (or of the monitor's,
// which it starts), 5,000 bytes long with a control line where cupsd would cut that line and
// terminal control: each line stays below cupsd's buffer and holds no control byte.
TEST(CardweaveFaults, LongOutsideTextNeverStartsALineOfStandardError) {
    // A short page: the texts are read before it, whatever its size.
    static const std::string shortPage = pagesOf({90}, 1, 16);
    struct Case {
        std::string label;
        std::string before; // the line's text before the outside text
        std::function<FilterProcess::Result(const std::string& text, TemporaryDirectory& folder)>
            run;
    };
    const auto refusedOption = [](const std::string& keyword) {
        return Case{keyword + " job option", "ERROR: Attempting to set " + keyword + " to ",
                    [keyword](const std::string& text, TemporaryDirectory& folder) {
                        return runFilter(kQueue, jobArguments(keyword + "='" + text + "'"),
                                         shortPage, environmentFor(writePpd(folder), folder));
                    }};
    };
    const auto deviceUri = [](const std::string& label, const std::string& before, bool monitor) {
        return Case{label, before + "\"socket://",
                    [monitor](const std::string& text, TemporaryDirectory& folder) {
                        const std::string ppd = writePpd(
                            folder, {{"*RibbonAutoDetect:", "*RibbonAutoDetect: \"True\""},
                                     {"*Cardvigilitor:", std::string("*Cardvigilitor: \"") +
                                                             (monitor ? "True" : "False") + "\""}});
                        std::vector<std::string> environment = environmentFor(ppd, folder);
                        environment.push_back("DEVICE_URI=socket://" + text);
                        environment.push_back("CARDVIGIL_STATUS_DIR=" + std::string(RDF_DATA_DIR) +
                                              "/status");
                        FilterProcess filter(kQueue, jobArguments(""), environment);
                        filter.write(shortPage);
                        FilterProcess::Result result = filter.finish(std::chrono::seconds(15));
                        if (monitor) {
                            EXPECT_TRUE(filter.waitForErrors("DEBUG: Status Monitor: finished"));
                            result.errors = filter.errors();
                        }
                        return result;
                    }};
    };
    std::vector<Case> cases = {
        {"queue name", "ERROR: ",
         [](const std::string& text, TemporaryDirectory& folder) {
             // A raster without pages: "<queue>: No pages found!".
             const uint32_t sync = CUPS_RASTER_SYNCv2;
             return runFilter(text, jobArguments(""),
                              std::string(reinterpret_cast<const char*>(&sync), sizeof sync),
                              environmentFor(writePpd(folder), folder));
         }},
        {"command file path", "ERROR: ERROR: Unable to open command file -  ",
         [](const std::string& text, TemporaryDirectory& folder) {
             std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
             environment.push_back("CONTENT_TYPE=application/vnd.cups-command");
             std::vector<std::string> arguments = jobArguments("");
             arguments.push_back(text);
             return runFilter(kQueue, arguments, "", environment);
         }},
        {"command", "ERROR: Invalid printer command \"",
         [](const std::string& text, TemporaryDirectory& folder) {
             std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
             environment.push_back("CONTENT_TYPE=application/vnd.cups-command");
             return runFilter(kQueue, jobArguments(""), "#CUPS-COMMAND\n" + text + "\n",
                              environment);
         }},
        deviceUri("device URI", "ERROR: The printer cannot be queried at ", false),
        deviceUri("device URI in the monitor",
                  "DEBUG: Exception cardvigil: The printer cannot be queried at ", true),
        refusedOption("Ribbon"),
    };
    for (const char* keyword : {"XmlFilename", "ModelName", "PrintToFile", "TeeToFile",
                                "CardvigilitorFilename", "ColorProfileFilename"}) {
        cases.push_back(refusedOption(keyword));
    }
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [](const Case& test) {
        SCOPED_TRACE(test.label);
        TemporaryDirectory folder;
        return test.run(overlongText(test.before.size()), folder);
    });
    for (size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].label);
        EXPECT_TRUE(contains(runs[index].errors, cases[index].before)) << runs[index].errors;
        EXPECT_EQ(stderrFaultsIn(runs[index].errors), std::vector<std::string>());
    }
}

// A page the page check refuses fails the job with its cause, whether it is the only page or
// comes after a printed one; the pages after it are not printed.
TEST(CardweaveFaults, ARefusedPageFailsTheJobNamingItsCause) {
    struct Case {
        std::string label;
        cups_page_header2_t header;
        std::string error;
        uint32_t bytesPerLine = 0; // when not 0, set in the stream after the page is written
    };
    cups_page_header2_t deep = MemoryRaster::rgbHeader(626, 4);
    deep.cupsBitsPerColor = 16;
    deep.cupsBitsPerPixel = 48;
    deep.cupsBytesPerLine = 626 * 6;
    cups_page_header2_t marked = MemoryRaster::rgbHeader(626, 4);
    std::strcpy(marked.MediaType, "refused-page");
    const Case cases[] = {
        {"format", deep, "cupsBitsPerColor=16 (should be 8), cupsColorSpace=1 (should be 1)"},
        {"size", MemoryRaster::rgbHeader(2000, 4),
         "cupsWidth=2000 (should be 1 to 1264), cupsHeight=4 (should be 1 to 1264)"},
        {"resolution", MemoryRaster::rgbHeader(626, 4, 3000),
         "HWResolution=3000x3000 (should be 1 to 2400)"},
        // The printer takes lines of 300 and 600 dpi only.
        {"resolution across", MemoryRaster::rgbHeader(2504, 4, 1200),
         "HWResolution=1200x1200 (should be 300 or 600 across)"},
        {"resolution across", MemoryRaster::rgbHeader(313, 4, 150),
         "HWResolution=150x150 (should be 300 or 600 across)"},
        // Rows far longer than the pixels they carry: nothing is made for them.
        {"row length", marked, "cupsBytesPerLine=1073741823 (should be 1878)", 1073741823},
        {"row length", marked, "cupsBytesPerLine=1881 (should be 1878)", 1881},
    };
    // A short card: the page before the refused one prints whatever its size.
    const cups_page_header2_t card = MemoryRaster::rgbHeader(626, 16);
    const auto streamOf = [](const Case& test, std::vector<cups_page_header2_t> headers) {
        std::string stream = rasterOf(headers);
        if (test.bytesPerLine != 0) {
            setHeaderField(stream, "refused-page", offsetof(cups_page_header2_t, cupsBytesPerLine),
                           test.bytesPerLine);
        }
        return stream;
    };
    // The refused page alone, and after a printed page.
    const auto runs = concurrently(cases, [&](const Case& test) {
        TemporaryDirectory folder;
        const auto environment = environmentFor(writePpd(folder), folder);
        return std::make_pair(
            runFilter(kQueue, jobArguments(""), streamOf(test, {test.header}), environment),
            runFilter(kQueue, jobArguments(""), streamOf(test, {card, test.header, card}),
                      environment));
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& only = runs[index].first;
        EXPECT_EQ(only.exitCode, 1) << test.label << only.errors;
        EXPECT_TRUE(contains(only.errors, "ERROR: " + kQueue + ": " + test.error))
            << test.label << only.errors;
        EXPECT_FALSE(contains(only.errors, "Ready to print.")) << test.label;
        EXPECT_EQ(only.output, "") << test.label;

        const FilterProcess::Result& second = runs[index].second;
        EXPECT_EQ(second.exitCode, 1) << test.label << second.errors;
        EXPECT_TRUE(contains(second.errors, "ERROR: " + kQueue + ": " + test.error))
            << test.label << second.errors;
        EXPECT_FALSE(contains(second.errors, "Ready to print.")) << test.label;
        EXPECT_FALSE(contains(second.errors, "PAGE: 3")) << test.label;
        EXPECT_EQ(summaryOf(second.output).cards, 1u) << test.label;
    }
}

// A card is made at one resolution and goes out whole or not at all: its second side refused
// (at another resolution than its first, or for its format) fails the job with its cause, and
// that card is not sent, while the whole cards before it are.
TEST(CardweaveFaults, ATwoSidedCardIsMadeAtOneResolution) {
    struct Case {
        std::string options;
        unsigned cardsBefore; // whole two-sided cards before the refused one
        cups_page_header2_t second;
        std::string error;
    };
    cups_page_header2_t deep = MemoryRaster::rgbHeader(1252, 4, 600);
    deep.cupsBitsPerColor = 16;
    deep.cupsBitsPerPixel = 48;
    deep.cupsBytesPerLine = 1252 * 6;
    // Short pages: a card's resolution is its first page's, whatever the pages' height.
    const cups_page_header2_t fine = MemoryRaster::rgbHeader(1252, 32, 600);
    const std::string deepError =
        "cupsBitsPerColor=16 (should be 8), cupsColorSpace=1 (should be 1)";
    const Case cases[] = {
        {"PrintBothSides=True", 0, fine,
         "back side HWResolution=600x600 (should be 300x300 as the front side)"},
        {"PrintBackonFront=True", 0, fine,
         "front side HWResolution=600x600 (should be 300x300 as the back side)"},
        {"PrintBothSides=True", 0, deep, deepError},
        {"PrintBothSides=True", 1, deep, deepError},
        {"PrintBackonFront=True", 1, deep, deepError},
    };
    const auto pagesFor = [](const Case& test) {
        std::vector<cups_page_header2_t> pages(2 * test.cardsBefore + 1,
                                               MemoryRaster::rgbHeader(626, 16));
        pages.push_back(test.second);
        return pages;
    };
    const std::vector<FilterProcess::Result> runs = concurrently(cases, [&](const Case& test) {
        TemporaryDirectory folder;
        return runFilter(kQueue, jobArguments(test.options), rasterOf(pagesFor(test)),
                         environmentFor(writePpd(folder), folder));
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& run = runs[index];
        const std::string label =
            test.options + " " + std::to_string(pagesFor(test).size()) + " pages " + test.error;
        EXPECT_EQ(run.exitCode, 1) << label << run.errors;
        EXPECT_TRUE(contains(run.errors, "ERROR: " + kQueue + ": " + test.error))
            << label << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << label;
        if (test.cardsBefore == 0) {
            EXPECT_EQ(run.output, "") << label;
            continue;
        }
        // The stream decodes only where every panel line has the width of its card's header.
        cmdstream::JobSummary job;
        try {
            job = summaryOf(run.output);
        } catch (const cmdstream::StreamFormatError& error) {
            ADD_FAILURE() << label << ": " << error.what();
            continue;
        }
        EXPECT_EQ(job.cards, test.cardsBefore) << label;
        EXPECT_EQ(job.lineWidth, 768u) << label;
        EXPECT_FALSE(sideLines(job, 1).empty()) << label;
        EXPECT_FALSE(sideLines(job, 2).empty()) << label;
    }
}

// A job whose last two-sided card has only its first page (an odd number of pages) ends that
// card with the one side it has, as any job ends: the card goes out and the job succeeds.
TEST(CardweaveFaults, AnOddPageAtTheEndOfATwoSidedJobIsAOneSidedCard) {
    TemporaryDirectory folder;
    const FilterProcess::Result run =
        runFilter(kQueue, jobArguments("PrintBothSides=True"), cardPages(3),
                  environmentFor(writePpd(folder), folder));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(contains(run.errors, "Ready to print."));
    const cmdstream::JobSummary job = summaryOf(run.output);
    EXPECT_EQ(job.cards, 2u);
}

// A page taller than the card, within the allowance for bleed, is cut to the card's lines, as
// many rows above as below (the one more below): it prints as the card-sized page in its middle
// does, and the job succeeds.
TEST(CardweaveFaults, APageTallerThanTheCardIsCutToItsMiddle) {
    struct Case {
        std::string ppd;
        unsigned resolution;
        unsigned cardLines; // the lines the model's card side takes at that resolution
        unsigned extraRows; // rows over them
    };
    const std::string rt60 = std::string(RDF_TEST_PPD_DIR) + "/Ostravine-RT60.ppd";
    const Case cases[] = {
        {kPpd, 300, 1001, 1},   {kPpd, 300, 1001, 100}, {kPpd, 300, 1001, 263},
        {kPpd, 600, 2000, 528}, {rt60, 300, 1011, 253}, {rt60, 600, 2022, 506},
    };
    struct Runs {
        FilterProcess::Result tall;
        FilterProcess::Result card;
    };
    const std::vector<Runs> runs = concurrently(cases, [](const Case& test) {
        const unsigned width = 626 * test.resolution / 300;
        const unsigned above = test.extraRows / 2;
        // The card's lines in two greys, so that any shift shows; black rows around them.
        const auto pageOf = [&](unsigned rowsAbove, unsigned rowsBelow) {
            MemoryRaster raster;
            const unsigned height = test.cardLines + rowsAbove + rowsBelow;
            Bytes rows(size_t(width) * 3 * height, 0);
            for (unsigned y = 0; y < test.cardLines; ++y) {
                std::fill_n(rows.begin() + size_t(rowsAbove + y) * width * 3, width * 3,
                            uint8_t(y < test.cardLines / 3 ? 60 : 180));
            }
            raster.addPage(MemoryRaster::rgbHeader(width, height, test.resolution), rows);
            return std::string(raster.bytes().begin(), raster.bytes().end());
        };
        TemporaryDirectory folder;
        const std::vector<std::string> environment = environmentFor(
            writePpd(folder, {{"*LamAutoDetect:", "*LamAutoDetect: \"False\""}}, {}, test.ppd),
            folder);
        Runs result;
        result.tall =
            runFilter(kQueue, jobArguments(""), pageOf(above, test.extraRows - above), environment);
        result.card = runFilter(kQueue, jobArguments(""), pageOf(0, 0), environment);
        return result;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& tall = runs[index].tall;
        const FilterProcess::Result& card = runs[index].card;
        const std::string label = test.ppd + " " + std::to_string(test.resolution) + " dpi, " +
                                  std::to_string(test.cardLines + test.extraRows) + " rows";
        EXPECT_EQ(tall.exitCode, 0) << label << tall.errors;
        EXPECT_TRUE(contains(tall.errors, "Ready to print.")) << label;
        EXPECT_FALSE(contains(tall.errors, "CRIT:")) << label << tall.errors;
        EXPECT_FALSE(contains(tall.errors, "ERROR:")) << label << tall.errors;
        EXPECT_EQ(card.exitCode, 0) << label << card.errors;
        if (card.exitCode != 0) {
            continue;
        }
        const cmdstream::JobSummary tallJob = summaryOf(tall.output);
        EXPECT_EQ(tallJob.cards, 1u) << label;
        EXPECT_FALSE(sideLines(tallJob, 1).empty()) << label;
        EXPECT_EQ(sideLines(tallJob, 1), sideLines(summaryOf(card.output), 1)) << label;
    }
}

// A page header that the raster library cannot read while the input goes on (a field it
// refuses, or an input that ends inside the header) fails the job naming the page; the cards
// before it go out. Only an input that ends where a page ends is the end of the job.
TEST(CardweaveFaults, AHeaderThatCannotBeReadFailsTheJobNamingThePage) {
    struct Case {
        std::string label;
        cups_mode_t mode;
        bool cut; // the input ends inside the header, else the page has no width (nor row bytes)
        std::string options;
        int page;            // the page whose header cannot be read, of five
        unsigned cards;      // the cards that go out before it
        unsigned wholeCards; // the cards of the five pages whole
    };
    const Case cases[] = {
        {"no width", CUPS_RASTER_WRITE, false, "", 3, 2, 5},
        {"cut", CUPS_RASTER_WRITE, true, "", 3, 2, 5},
        {"no width, compressed", CUPS_RASTER_WRITE_COMPRESSED, false, "", 3, 2, 5},
        {"cut, compressed", CUPS_RASTER_WRITE_COMPRESSED, true, "", 3, 2, 5},
        // The back of the second two-sided card: that card goes out not at all.
        {"no width, a back", CUPS_RASTER_WRITE, false, "PrintBothSides=True", 4, 1, 3},
        {"cut, a back", CUPS_RASTER_WRITE, true, "PrintBothSides=True", 4, 1, 3},
    };
    struct Runs {
        FilterProcess::Result cut;   // with the header that cannot be read
        FilterProcess::Result whole; // the same pages whole
    };
    const std::vector<Runs> runs = concurrently(cases, [](const Case& test) {
        std::vector<cups_page_header2_t> pages(5, MemoryRaster::rgbHeader(626, 999));
        std::strcpy(pages[test.page - 1].MediaType, "unreadable-page");
        std::string stream = rasterOf(pages, test.mode);
        if (test.cut) {
            stream.resize(headerAt(stream, "unreadable-page") + 600);
        } else {
            setHeaderField(stream, "unreadable-page", offsetof(cups_page_header2_t, cupsWidth), 0);
            setHeaderField(stream, "unreadable-page",
                           offsetof(cups_page_header2_t, cupsBytesPerLine), 0);
        }
        TemporaryDirectory folder;
        const std::vector<std::string> environment = environmentFor(writePpd(folder), folder);
        Runs result;
        result.cut = runFilter(kQueue, jobArguments(test.options), stream, environment);
        result.whole =
            runFilter(kQueue, jobArguments(test.options), rasterOf(pages, test.mode), environment);
        return result;
    });
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        const FilterProcess::Result& run = runs[index].cut;
        EXPECT_EQ(run.exitCode, 1) << test.label << run.errors;
        EXPECT_TRUE(contains(run.errors, "ERROR: " + kQueue + ": The header of page " +
                                             std::to_string(test.page) + " cannot be read."))
            << test.label << run.errors;
        EXPECT_FALSE(contains(run.errors, "Ready to print.")) << test.label;
        const cmdstream::JobSummary job = summaryOf(run.output);
        EXPECT_EQ(job.cards, test.cards) << test.label;
        if (!test.options.empty()) {
            EXPECT_FALSE(sideLines(job, 2).empty()) << test.label;
        }

        // The same pages whole print, compressed or not.
        const FilterProcess::Result& whole = runs[index].whole;
        EXPECT_EQ(whole.exitCode, 0) << test.label << whole.errors;
        EXPECT_TRUE(contains(whole.errors, "Ready to print.")) << test.label;
        EXPECT_EQ(summaryOf(whole.output).cards, test.wholeCards) << test.label;
    }
}

// The choices of a PPD option, read from the PPD itself.
std::vector<std::string> choicesOf(ppd_file_t* file, const char* keyword) {
    std::vector<std::string> choices;
    if (ppd_option_t* option = ppdFindOption(file, keyword)) {
        for (int c = 0; c < option->num_choices; ++c) {
            choices.push_back(option->choices[c].choice);
        }
    }
    return choices;
}

// Whether the model's part of the model file has an element of that kind and name.
bool modelHas(const std::string& models, const std::string& model, const std::string& element,
              const std::string& name) {
    const size_t start = models.find("<model name=\"" + model + "\">");
    const size_t end = models.find("</model>", start);
    const size_t at = models.find("<" + element + " name=\"" + name + "\"", start);
    return start != std::string::npos && at < end;
}

// Every ribbon and film a shipped PPD offers is one its model has: one card prints with each
// choice, and the model file names it.
TEST(CardweaveShippedData, EveryRibbonAndFilmChoiceOfEveryShippedPpdPrintsACard) {
    const std::string models = readFileText(std::string(RDF_DATA_DIR) + "/printer-models.xml");
    const std::string page = pagesOf({90}, 1, 40);
    struct Choice {
        std::string ppd;
        std::string option; // keyword=choice
        std::string label;
    };
    std::vector<Choice> choices;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RDF_DATA_DIR) + "/ppd")) {
        // The test copy of the shipped PPD: its paths point into this tree.
        const std::string ppd =
            std::string(RDF_TEST_PPD_DIR) + "/" + entry.path().filename().string();
        ppd_file_t* file = ppdOpenFile(ppd.c_str());
        ASSERT_NE(file, nullptr) << ppd;
        const std::string model = file->nickname;
        const std::vector<std::pair<std::string, std::string>> options = {{"Ribbon", "ribbon"},
                                                                          {"Film", "film"}};
        for (const auto& [keyword, element] : options) {
            for (const std::string& choice : choicesOf(file, keyword.c_str())) {
                const std::string label = model + " " + keyword + "=" + choice;
                EXPECT_TRUE(modelHas(models, model, element, choice)) << label;
                choices.push_back({ppd, keyword + "=" + choice, label});
            }
        }
        ppdClose(file);
    }
    const std::vector<FilterProcess::Result> runs =
        concurrently(choices, [&page](const Choice& choice) {
            TemporaryDirectory folder;
            return runFilter(
                kQueue,
                jobArguments(choice.option +
                             " RibbonAutoDetect=False LamAutoDetect=False Cardvigilitor=False"),
                page, environmentFor(choice.ppd, folder));
        });
    for (size_t index = 0; index < choices.size(); ++index) {
        const std::string& label = choices[index].label;
        const FilterProcess::Result& run = runs[index];
        EXPECT_EQ(run.exitCode, 0) << label << "\n" << run.errors;
        EXPECT_FALSE(contains(run.errors, "CRIT:")) << label << "\n" << run.errors;
        EXPECT_FALSE(contains(run.errors, "ERROR:")) << label << "\n" << run.errors;
        // The stream of a failed job does not decode: that fails the case, not the test.
        EXPECT_NO_THROW(EXPECT_EQ(summaryOf(run.output).cards, 1u) << label) << label;
    }
    // Both shipped PPDs offer 14 ribbons; the retransfer printer's also offers 4 films.
    EXPECT_EQ(runs.size(), 32u);
}

} // namespace

namespace {

// A printer's query service that names its ribbon (YMCKO) and reads as ready.
void answerAsACardPrinter(PrinterSimulator& printer) {
    printer.answerQueries([](const std::vector<uint8_t>& query) {
        if (query == ribbonQuery()) {
            return SimReply::text("CMD_SUCCESSFUL Ribbon Info:0,0,0,7;");
        }
        return SimReply::text(query == statusQuery() ? "CMD_SUCCESSFUL ERR:0,0,0,32;" : "");
    });
}

struct DeviceRun {
    FilterProcess::Result job;
    bool outputEnded = false; // every program of the job let go of the printer's stream
    std::string errors;       // the job's and its monitor's, once the monitor has finished
    std::string sleeps;
};

// A one-card job with ribbon detection and the monitor on, as the queue's PPD ships them, to
// the device uri (none at all when empty).
DeviceRun runWithDevice(const std::string& uri) {
    TemporaryDirectory folder;
    const std::string ppd = writePpd(folder, {{"*RibbonAutoDetect:", "*RibbonAutoDetect: \"True\""},
                                              {"*Cardvigilitor:", "*Cardvigilitor: \"True\""}});
    std::vector<std::string> environment = environmentFor(ppd, folder);
    environment.push_back("DEVICE_URI=" + uri);
    environment.push_back("RDF_SLEEP_LOG=" + folder.file("sleeps"));
    // The monitor's status texts, as installed.
    environment.push_back("CARDVIGIL_STATUS_DIR=" + std::string(RDF_DATA_DIR) + "/status");
    FilterProcess filter(kQueue, jobArguments(""), environment, FilterProcess::PipedOutput::Yes);
    // A job that waits for a printer it can never ask would wait for ever: it stops reading its
    // input, and then never ends.
    EXPECT_TRUE(filter.write(cardPages(1), std::chrono::seconds(15)));
    filter.closeInput();
    DeviceRun run;
    std::string output;
    // The stream ends only once the monitor, which shares it, has ended too.
    run.outputEnded = filter.readOutputToEnd(output, std::chrono::seconds(15));
    run.job = filter.finish(std::chrono::seconds(15));
    run.job.output = output;
    // The monitor is never waited for by the job; the test waits for its last line.
    EXPECT_TRUE(filter.waitForErrors("DEBUG: Status Monitor: finished"));
    run.errors = filter.errors();
    run.sleeps = readFileText(folder.file("sleeps"));
    return run;
}

// The job asked the printer, and so did the monitor.
void expectQueried(const DeviceRun& run, const PrinterSimulator& printer) {
    EXPECT_EQ(run.job.exitCode, 0) << run.job.errors;
    EXPECT_TRUE(run.outputEnded);
    EXPECT_EQ(summaryOf(run.job.output).cards, 1u);
    EXPECT_TRUE(contains(run.errors, "PPD: DefaultRibbon=YMCKO\n")) << run.errors;
    EXPECT_FALSE(contains(run.errors, "cannot be queried")) << run.errors;
    EXPECT_FALSE(contains(run.sleeps, "5\n"));
    // The filter's ribbon and status queries, then the monitor's status queries.
    EXPECT_LT(2u, printer.queries().size());
}

} // namespace

TEST(CardweaveDevices, DeviceUrisAsCupsWritesThemAreQueried) {
    PrinterSimulator printer;
    answerAsACardPrinter(printer);
    for (const std::string& uri : {"socket://" + printer.host(),
                                   "socket://" + printer.host() + "/?waiteof=false&contimeout=30",
                                   "socket://card:pw@" + printer.host() + ":9100#front",
                                   "socket://admin:s3cr#t@" + printer.host() + ":9100"}) {
        SCOPED_TRACE(uri);
        const size_t before = printer.queries().size();
        DeviceRun run = runWithDevice(uri);
        expectQueried(run, printer);
        EXPECT_LT(before + 2, printer.queries().size());
    }
}

TEST(CardweaveDevices, AHostNameIsResolved) {
    auto printer = PrinterSimulator::sharedAddress("127.0.0.1");
    answerAsACardPrinter(*printer);
    expectQueried(runWithDevice("socket://localhost:9100"), *printer);
}

TEST(CardweaveDevices, AnIpv6PrinterIsQueried) {
    if (!LoopbackServer::ipv6LoopbackAvailable()) {
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    }
    auto printer = PrinterSimulator::sharedAddress("::1");
    answerAsACardPrinter(*printer);
    for (const char* uri : {"socket://[::1]:9100", "socket://[::1%25lo]:9100"}) {
        SCOPED_TRACE(uri);
        expectQueried(runWithDevice(uri), *printer);
    }
}

// Each model, with the detection its PPD ships (the retransfer model asks ribbon and film in
// one step, and both laminates in another), prints with the supplies a printer names, whether
// the printer keeps the query connection, closes or resets it after each answer, or sends a
// byte more than it announces; every detected value is announced once.
TEST(CardweaveDevices,
     EachModelPrintsWithTheDetectedSuppliesWhateverThePrinterDoesWithTheConnection) {
    SimulatedCardPrinter::Supplies supplies;
    supplies.ribbonCode = 5; // KO
    supplies.filmCode = 2;   // Holographic
    supplies.laminateCodes[0] = 0;
    supplies.laminateCodes[1] = -1;
    struct Model {
        const char* ppd;
        std::vector<std::string> announced;
        const char* supplies; // the same supplies as job options
    };
    const Model models[] = {
        {"Ostravine-CP40.ppd", {"PPD: DefaultRibbon=KO"}, "Ribbon=KO"},
        {"Ostravine-RT60.ppd",
         {"PPD: DefaultRibbon=KO", "PPD: DefaultFilm=Holographic", "PPD: DefaultLamType1=ClearFilm",
          "PPD: DefaultLamType2=None"},
         "Ribbon=KO Film=Holographic LamType1=ClearFilm LamType2=None LamAutoDetect=False"},
    };
    // Small enough for the pipe: a job that never reads its input cannot hold up the test.
    const std::string page = pagesOf({90}, 1, 16);
    // Per model: the job with the supplies as options, the job with the PPD's own, then one job
    // with the detection per habit of the printer, each with a printer and a folder of its own.
    struct Run {
        size_t model;
        std::string options;
        bool detecting;
        PrinterSimulator::AfterAnswer habit;
    };
    TemporaryDirectory folders[std::size(models)];
    std::vector<std::string> ppds;
    std::vector<Run> runs;
    for (size_t index = 0; index < std::size(models); ++index) {
        ppds.push_back(writePpd(folders[index],
                                {{"*RibbonAutoDetect:", "*RibbonAutoDetect: \"True\""}}, {},
                                std::string(RDF_TEST_PPD_DIR) + "/" + models[index].ppd));
        const auto keep = PrinterSimulator::AfterAnswer::Keep;
        runs.push_back(
            {index, std::string(models[index].supplies) + " RibbonAutoDetect=False", false, keep});
        runs.push_back({index, "RibbonAutoDetect=False LamAutoDetect=False", false, keep});
        for (PrinterSimulator::AfterAnswer habit : PrinterSimulator::EVERY_AFTER_ANSWER) {
            runs.push_back({index, "", true, habit});
        }
    }
    const std::vector<FilterProcess::Result> results = concurrently(runs, [&](const Run& run) {
        TemporaryDirectory jobTemporary;
        std::vector<std::string> environment = environmentFor(ppds[run.model], jobTemporary);
        if (!run.detecting) {
            return runFilter(kQueue, jobArguments(run.options), page, environment);
        }
        SimulatedCardPrinter printer(supplies);
        printer.queries().setAfterAnswer(run.habit);
        environment.push_back("DEVICE_URI=" + printer.deviceUri());
        FilterProcess filter(kQueue, jobArguments(run.options), environment);
        filter.write(page);
        // A job that asks its printer for ever fails here instead of hanging.
        return filter.finish(std::chrono::seconds(15));
    });
    const auto& habits = PrinterSimulator::EVERY_AFTER_ANSWER;
    for (size_t index = 0; index < std::size(models); ++index) {
        const Model& model = models[index];
        const FilterProcess::Result* modelResults = &results[index * (2 + std::size(habits))];
        const FilterProcess::Result& given = modelResults[0];
        ASSERT_EQ(given.exitCode, 0) << given.errors;
        // The detected supplies make another job than the PPD's own.
        const FilterProcess::Result& defaults = modelResults[1];
        ASSERT_EQ(defaults.exitCode, 0) << defaults.errors;
        EXPECT_NE(cmdstream::describeJob(summaryOf(defaults.output)),
                  cmdstream::describeJob(summaryOf(given.output)));
        for (size_t habit = 0; habit < std::size(habits); ++habit) {
            SCOPED_TRACE(std::string(model.ppd) + " " +
                         std::to_string(static_cast<int>(habits[habit])));
            const FilterProcess::Result& job = modelResults[2 + habit];
            ASSERT_EQ(job.exitCode, 0) << job.errors.substr(0, 2000);
            EXPECT_EQ(cmdstream::describeJob(summaryOf(job.output)),
                      cmdstream::describeJob(summaryOf(given.output)));
            EXPECT_EQ(countOf(job.errors, "PPD: "), model.announced.size()) << job.errors;
            for (const std::string& line : model.announced) {
                EXPECT_EQ(countOf(job.errors, line + "\n"), 1u) << line << "\n" << job.errors;
            }
            EXPECT_FALSE(contains(job.errors, "CRIT: ")) << job.errors;
            EXPECT_FALSE(contains(job.errors, "ERROR: ")) << job.errors;
        }
    }
}

TEST(CardweaveDevices, ADeviceThatCannotBeQueriedIsReportedOnceAndTheJobPrintsAtOnce) {
    struct Case {
        const char* uri;
        const char* why;
        const char* shown = nullptr; // the URI in the lines, when it has user info
    };
    const Case cases[] = {
        {"lpd://192.0.2.9/queue", "its scheme has no query port"},
        {"ipp://192.0.2.9/ipp/print", "its scheme has no query port"},
        {"dnssd://Cards._pdl-datastream._tcp.local/", "its scheme has no query port"},
        {"socket://printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        {"ipp://admin:s3cr?t@192.0.2.9/printers/x", "its scheme has no query port",
         "ipp://****@192.0.2.9/printers/x"},
        {"lpd://user:s3cr?t@192.0.2.9/queue", "its scheme has no query port",
         "lpd://****@192.0.2.9/queue"},
        {"socket://admin:s3cr?t@printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)",
         "socket://****@printer.invalid:9100"},
        // A "/" in the user info: libcups reads none and takes its start for the host.
        {"socket://admin.invalid:s3cr?x/y@printer",
         "host \"****\" does not resolve (Name or service not known)", "socket://****@printer"},
        {"socket://s3cr.invalid/t@printer:9100",
         "host \"****\" does not resolve (Name or service not known)",
         "socket://****@printer:9100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        DeviceRun run = runWithDevice(c.uri);
        EXPECT_EQ(run.job.exitCode, 0) << run.job.errors;
        EXPECT_TRUE(run.outputEnded);
        EXPECT_EQ(summaryOf(run.job.output).cards, 1u);
        const std::string line = std::string("ERROR: The printer cannot be queried at \"") +
                                 (c.shown ? c.shown : c.uri) + "\": " + c.why + ".\n";
        // Neither program shows the password anywhere.
        EXPECT_FALSE(contains(run.errors, "s3cr")) << run.errors;
        EXPECT_EQ(countOf(run.job.errors, line), 1u) << run.job.errors;
        EXPECT_FALSE(contains(run.job.errors, "CRIT: ")) << run.job.errors;
        EXPECT_FALSE(contains(run.job.errors, "PPD: DefaultRibbon")) << run.job.errors;
        // No wait but the pause after the one copy.
        EXPECT_EQ(run.sleeps, "1\n");
        // The monitor gives up on the same device, without a second error line in the job's log.
        EXPECT_EQ(countOf(run.errors, "ERROR: "), 1u) << run.errors;
        EXPECT_TRUE(contains(run.errors, "DEBUG: Exception cardvigil: " + line.substr(7)))
            << run.errors;
        EXPECT_TRUE(contains(run.errors, "the printer's device cannot be queried, not monitoring"));
    }
}

// Run by hand (cupsfilter) no server knows the queue and DEVICE_URI is unset: a printer that
// cannot be queried. Each program says so once, the job prints at once with its settings and the
// monitor ends, letting go of the printer's stream.
TEST(CardweaveDevices, WithoutAnyDeviceUriTheJobPrintsAtOnceAndTheMonitorEnds) {
    DeviceRun run = runWithDevice("");
    EXPECT_EQ(run.job.exitCode, 0) << run.job.errors;
    EXPECT_TRUE(run.outputEnded) << run.errors.substr(0, 4000);
    EXPECT_EQ(summaryOf(run.job.output).cards, 1u);
    EXPECT_EQ(countOf(run.job.errors, "ERROR: Unable to find DEVICE_URI\n"), 1u) << run.job.errors;
    EXPECT_FALSE(contains(run.job.errors, "CRIT: ")) << run.job.errors;
    EXPECT_EQ(run.sleeps, "1\n");
    EXPECT_EQ(countOf(run.errors, "ERROR: "), 1u) << run.errors.substr(0, 4000);
    EXPECT_TRUE(contains(run.errors, "DEBUG: Exception cardvigil: Unable to find DEVICE_URI\n"))
        << run.errors.substr(0, 4000);
    EXPECT_TRUE(contains(run.errors, "the printer's device cannot be queried, not monitoring"));
}
