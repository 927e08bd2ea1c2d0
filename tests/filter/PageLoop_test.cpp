// SPDX-License-Identifier: Apache-2.0
// What the filter's page loop relies on: a page whose colour lines the core refuses still leaves
// the raster at the next page; a cancelled job hands over nothing more; the copies go out through
// the sleep seam; the status monitor runs with its own argument vector.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CardSides.h"
#include "ColorLines.h"
#include "DebugFiles.h"
#include "FilterTestSupport.h"
#include "JobOutput.h"
#include "JobSummary.h"
#include "MemoryRaster.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "MonitorLaunch.h"
#include "PageContent.h"
#include "RandomSource.h"
#include "RasterPages.h"
#include "RecordedSleeps.h"
#include "RecordingSink.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the filter's page loop and the code around it, all against in-memory rasters, recording
// sinks and temporary files. Each page test builds a MemoryRaster, opens it into a FilterJob that
// holds the sink, exit code, random source and cancel callback, and then calls sendColorLines,
// sendPage or printRasterPages. The delivery tests write a temporary spool to real files or
// /dev/full through sendCopies and deliverJob, with RecordedSleeps capturing the pauses. The
// monitor tests fork real children and read their exit status with waitpid. Settings and the
// globals gCancelled, gExitCode and gWatchedFile are shared between tests, so each test resets
// them at its end.
Bytes plainRows(unsigned width, unsigned rows, uint8_t value) {
    return Bytes(size_t(width) * rows * 3, value);
}

TEST(PageLoop, ARefusedColourLineStillReadsThePagesRowsAndTheNextPageFollows) {
    MemoryRaster raster;
    raster.addPage(MemoryRaster::rgbHeader(6, 5), plainRows(6, 5, 0x11));
    raster.addPage(MemoryRaster::rgbHeader(4, 3), plainRows(4, 3, 0x22));
    cups_page_header2_t header;
    RecordingSink sink;
    // The sink refuses a line during the first page, so part of that page's rows never reach it;
    // the page loop must still consume every row, or the next header read would land in pixel
    // data.
    sink.refuseAt = 1;
    int exitCode = 0;
    FilterJob job;
    job.sink = &sink;
    job.raster = raster.openAtFirstPage(header);
    job.exitCode = &exitCode;
    // The row buffer is sized from the header that openAtFirstPage just filled in; it is resized
    // for the second page below.
    Bytes row(header.cupsBytesPerLine);
    auto buffer = PrintLineBuffer::create(header.cupsWidth);
    StderrCapture capture;
    // The result is 1 here and 3 for the three-row page below, which matches the number of lines
    // the sink took; the refusal also sets the job's exit code to 1.
    EXPECT_EQ(sendColorLines(job, header, row.data(), *buffer, 0, RotationSettings()), 1);
    EXPECT_EQ(exitCode, 1);

    // The next read is the second page's header, not pixel data of the first.
    ASSERT_TRUE(cupsRasterReadHeader2(job.raster, &header));
    EXPECT_EQ(header.cupsWidth, 4u);
    EXPECT_EQ(header.cupsHeight, 3u);
    row.assign(header.cupsBytesPerLine, 0);
    auto second = PrintLineBuffer::create(header.cupsWidth);
    EXPECT_EQ(sendColorLines(job, header, row.data(), *second, 0, RotationSettings()), 3);
    // Width 4 gives 12 bytes of 0x22 per row; each pixel reaches the sink as its three bytes plus
    // a zero byte, so the line is 16 bytes long.
    EXPECT_EQ(sink.lines.back().bytes, Bytes({0x22, 0x22, 0x22, 0, 0x22, 0x22, 0x22, 0, 0x22, 0x22,
                                              0x22, 0, 0x22, 0x22, 0x22, 0}));
    // The raster holds only two pages, so a third header read fails; this shows the second page's
    // rows were read in full as well.
    EXPECT_FALSE(cupsRasterReadHeader2(job.raster, &header));
}

bool gCancelled = false;
// Passed as job.cancelled, so the job's cancel check reads the global that CancellingSink sets.
bool cancelledForTest() {
    return gCancelled;
}

// Cancels the job while the sink takes its line number `at`.
class CancellingSink : public RecordingSink {
public:
    explicit CancellingSink(size_t at) : mAt(at) {}
    int writePrintLine(PrintLine* line) override {
        // The flag is set before the base call records the line, so the line with index mAt is
        // still kept and no line after it arrives.
        if (lines.size() == mAt) {
            gCancelled = true;
        }
        return RecordingSink::writePrintLine(line);
    }

private:
    size_t mAt;
};

TEST(PageLoop, ACancelledJobHandsOverNoFurtherLineAndKeepsItsExitCode) {
    clearSettings();
    // With these two settings the page also yields mask and scramble lines, so the cancel points
    // 0, 5 and 12 fall in the mask, colour and scramble phases.
    setPropertyValue(eKPanelFrontApply, "None");
    setPropertyValue(eResinScramble, "True");
    for (size_t at : {size_t(0), size_t(5), size_t(12)}) {
        // Reset for each case; an earlier case leaves the flag set.
        gCancelled = false;
        MemoryRaster raster;
        raster.addPage(MemoryRaster::rgbHeader(8, 5), plainRows(8, 5, 0x40));
        cups_page_header2_t header;
        CancellingSink sink(at);
        SystemRandomSource random;
        int exitCode = 0;
        FilterJob job;
        job.sink = &sink;
        job.raster = raster.openAtFirstPage(header);
        job.random = &random;
        job.exitCode = &exitCode;
        job.cancelled = cancelledForTest;
        Bytes row(header.cupsBytesPerLine);
        auto buffer = PrintLineBuffer::create(header.cupsWidth);
        StderrCapture capture;
        sendPage(job, header, row.data(), *buffer, 0);
        capture.stop();
        // 5 mask lines, 5 colour lines, 5 + 5 scramble lines without the cancel.
        EXPECT_EQ(sink.lines.size(), at + 1) << "cancelled at line " << at;
        // A cancel is not a failure, so the exit code stays 0.
        EXPECT_EQ(exitCode, 0);
    }
    // Cleared so later tests that pass cancelledForTest do not start cancelled.
    gCancelled = false;
    clearSettings();
}

// A property of the core as text.
std::string coreValue(InternalApiHandle* handle, const char* category, const char* property) {
    // The empty initialiser makes a failed lookup return an empty string; size is passed by
    // pointer with the buffer's full 64 bytes.
    char value[64] = "";
    unsigned size = sizeof value;
    EXPECT_EQ(RdfGetPropertyValue(handle, category, property, value, &size), 0) << property;
    return value;
}

// A page the loop refuses ends the job as failed before anything of it reaches the core: the
// resolution stays that of the page before it, and so does the card that page began. A two-sided
// card's second side must have the resolution of its first.
TEST(PageLoop, ARefusedPageFailsTheJobAndLeavesTheCoreAsItWas) {
    struct Case {
        const char* what;
        bool twoSided;
        cups_page_header2_t second;
    };
    // The resolution is given as 600, but the 16-bit colour depth (48 bits per pixel, 40 * 6 = 240
    // bytes per line) is what the loop refuses.
    cups_page_header2_t deep = MemoryRaster::rgbHeader(40, 4, 600);
    deep.cupsBitsPerColor = 16;
    deep.cupsBitsPerPixel = 48;
    deep.cupsBytesPerLine = 40 * 6;
    const Case cases[] = {
        {"a wrong format", false, deep},
        {"a back side at another resolution", true, MemoryRaster::rgbHeader(80, 20, 600)},
    };
    // Static, so the sample models text is built once and outlives every handle created from it.
    static const std::string models = sampleModelsText();
    for (const Case& test : cases) {
        clearSettings();
        MemoryRaster raster;
        // The first page uses rgbHeader's default resolution, which the checks below expect to
        // read back from the core as 300.
        raster.addPage(MemoryRaster::rgbHeader(40, 10), plainRows(40, 10, 0x30));
        raster.addPage(test.second,
                       Bytes(size_t(test.second.cupsBytesPerLine) * test.second.cupsHeight, 0x50));
        InternalApiHandle* handle = nullptr;
        ASSERT_EQ(RdfCreateHandle(&handle, models.c_str(), "Ostravine CP40"), 0);
        if (test.twoSided) {
            // Only the two-sided case turns on DualSided, so its second page becomes the back side
            // of the first page's card.
            ASSERT_EQ(RdfSetPropertyValue(handle, "DeviceOptions", "DualSided", "true"), 0);
        }
        MemoryStream out;
        ASSERT_EQ(RdfStartDocument(handle, out.file()), 0);
        RdfPageSink sink(handle);
        SystemRandomSource random;
        int exitCode = 0;
        FilterJob job;
        job.sink = &sink;
        // open rather than openAtFirstPage, because printRasterPages reads each page header
        // itself.
        job.raster = raster.open();
        job.random = &random;
        job.printerName = "q";
        job.exitCode = &exitCode;
        CardSides sides(test.twoSided, false, false);
        StderrCapture capture;
        // The refusal is logged as an error, which the capture must accept here.
        capture.allowErrors();
        const RasterPages pages = printRasterPages(job, handle, sides);
        capture.stop();
        // The refused second page still counts as read, so the count is 2 in both cases.
        EXPECT_EQ(pages.pages, 2) << test.what;
        EXPECT_EQ(exitCode, 1) << test.what;
        // 300 is the first page's resolution; neither refused page changed what the core holds.
        EXPECT_EQ(coreValue(handle, "Hidden", "ResolutionX"), "300") << test.what;
        EXPECT_EQ(coreValue(handle, "Hidden", "ResolutionY"), "300") << test.what;
        // The card of the first page is made and sent at its own resolution.
        EXPECT_EQ(RdfEndDocument(handle), 0);
        EXPECT_EQ(RdfDestroyHandle(handle), 0);
        // The stream is summarised only after RdfEndDocument has finished it.
        const cmdstream::JobSummary summary = cmdstream::summarizeJob(out.bytes());
        EXPECT_EQ(summary.cards, 1u) << test.what;
        // The card's line width must match the 300-resolution page, not the refused 600 one.
        EXPECT_EQ(summary.lineWidth, 768u) << test.what;
        EXPECT_FALSE(summary.panels.empty()) << test.what;
    }
    clearSettings();
}

// A spool file holding `text`.
FILE* spoolOf(const std::string& text) {
    // The position is left at the end of the text, and sendCopies still writes whole copies, so it
    // must reposition the spool for each copy.
    FILE* spool = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), spool);
    std::fflush(spool);
    return spool;
}

TEST(JobOutput, EachCopyIsFollowedByAOneSecondPause) {
    FILE* spool = spoolOf("STREAM");
    TemporaryDirectory folder;
    FILE* out = std::fopen(folder.file("out").c_str(), "w");
    RecordedSleeps sleeps;
    // A null cancel callback means no cancel check is made.
    EXPECT_EQ(sendCopies(spool, out, 3, nullptr), JobOutput::Delivered);
    std::fclose(out);
    std::fclose(spool);
    EXPECT_EQ(readFileText(folder.file("out")), "STREAMSTREAMSTREAM");
    // One one-second pause after each of the three copies, the last one included.
    EXPECT_EQ(sleeps.seconds(), (std::vector<unsigned>{1, 1, 1}));
}

TEST(JobOutput, AFailedWriteIsReportedAndStopsTheCopies) {
    FILE* spool = spoolOf(std::string(10000, 'x'));
    // /dev/full opens, but every write to it fails with no space left on the device.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    RecordedSleeps sleeps;
    gExitCode = 0;
    const std::string log =
        stderrOf([&] { EXPECT_EQ(sendCopies(spool, full, 2, nullptr), JobOutput::OutputFailed); });
    std::fclose(full);
    std::fclose(spool);
    EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
    // The first copy fails before its pause, so no pause is recorded and the second copy is never
    // tried.
    EXPECT_TRUE(sleeps.seconds().empty());
    EXPECT_EQ(gExitCode, 1);
    // Reset so the failure set here does not reach later tests.
    gExitCode = 0;
}

TEST(JobOutput, ACancelBetweenCopiesStopsThem) {
    FILE* spool = spoolOf("AB");
    TemporaryDirectory folder;
    FILE* out = std::fopen(folder.file("out").c_str(), "w");
    gCancelled = false;
    // The callback runs at the first pause and raises the cancel, so only one of the four copies
    // is written.
    RecordedSleeps sleeps([](size_t) { gCancelled = true; });
    EXPECT_EQ(sendCopies(spool, out, 4, cancelledForTest), JobOutput::Cancelled);
    std::fclose(out);
    std::fclose(spool);
    gCancelled = false;
    EXPECT_EQ(readFileText(folder.file("out")), "AB");
}

TEST(JobOutput, PrintToFileTakesTheCopiesInsteadOfTheOutputAndTeeToFileAsWell) {
    clearSettings();
    TemporaryDirectory folder;
    setPropertyValue(ePrintToFile, folder.file("print").c_str());
    setPropertyValue(eTeeToFile, folder.file("tee").c_str());
    FILE* spool = spoolOf("CARD");
    FILE* out = std::fopen(folder.file("out").c_str(), "w");
    RecordedSleeps sleeps;
    // With PrintToFile set, both copies go to that file, the printer output stays empty and
    // TeeToFile gets the same bytes; no pause is recorded.
    EXPECT_EQ(deliverJob(spool, out, 2, nullptr), JobOutput::Delivered);
    std::fclose(out);
    EXPECT_EQ(readFileText(folder.file("out")), "");
    EXPECT_EQ(readFileText(folder.file("print")), "CARDCARD");
    EXPECT_EQ(readFileText(folder.file("tee")), "CARDCARD");
    EXPECT_TRUE(sleeps.seconds().empty());

    // A file in a missing folder: nothing anywhere, nothing reported.
    setPropertyValue(ePrintToFile, folder.file("missing/print").c_str());
    // A null value clears TeeToFile, so only the PrintToFile path is at stake.
    setPropertyValue(eTeeToFile, nullptr);
    out = std::fopen(folder.file("out").c_str(), "w");
    gExitCode = 0;
    StderrCapture capture;
    // The PrintToFile path cannot be opened, yet the result is still Delivered, with no log line
    // and exit code 0.
    EXPECT_EQ(deliverJob(spool, out, 1, nullptr), JobOutput::Delivered);
    EXPECT_EQ(capture.text(), "");
    std::fclose(out);
    std::fclose(spool);
    EXPECT_EQ(readFileText(folder.file("out")), "");
    EXPECT_EQ(gExitCode, 0);
    clearSettings();
}

TEST(JobOutput, AFailedWriteToPrintToFileOrTeeToFileIsAFailedOutput) {
    // Each setting in turn points to /dev/full while the printer output is a working file.
    for (const RIP_SETTING setting : {ePrintToFile, eTeeToFile}) {
        clearSettings();
        setPropertyValue(setting, "/dev/full");
        TemporaryDirectory folder;
        FILE* spool = spoolOf("CARD");
        FILE* out = std::fopen(folder.file("out").c_str(), "w");
        RecordedSleeps sleeps;
        gExitCode = 0;
        const std::string log =
            stderrOf([&] { EXPECT_EQ(deliverJob(spool, out, 2, nullptr), JobOutput::FileFailed); });
        std::fclose(out);
        std::fclose(spool);
        // The whole log is this one line, built from the strerror text for the failed write.
        EXPECT_EQ(log, "ERROR: Failed to copy the print job: No space left on device\n");
        EXPECT_EQ(gExitCode, 1);
        // The printer's copies went out before the TeeToFile copy failed.
        EXPECT_EQ(readFileText(folder.file("out")), setting == eTeeToFile ? "CARDCARD" : "");
    }
    gExitCode = 0;
    clearSettings();
}

// The file the next test watches: a cancel is noted once it holds anything.
std::string gWatchedFile;
// Stays false until the watched file exists and holds at least one byte; the stat buffer is zeroed
// first.
bool cancelledOnceTheWatchedFileHasData() {
    struct stat info {};
    return ::stat(gWatchedFile.c_str(), &info) == 0 && info.st_size > 0;
}

// A cancel noted while a copy is written (to the printer, PrintToFile or TeeToFile) stops that
// copy at the next block: the destination holds the spool's first block and nothing more.
TEST(JobOutput, ACancelWhileACopyIsWrittenStopsItAtTheNextBlock) {
    struct Case {
        const char* destination;
        RIP_SETTING setting; // the debug file's setting, or ePrintToFile unset for the printer
        bool printToFile;
    };
    const Case cases[] = {
        {"out", ePrintToFile, false},
        {"print", ePrintToFile, true},
        {"tee", eTeeToFile, true},
    };
    // Three full spool blocks plus 100 bytes, so a copy has more than one block after the first.
    std::string stream(3 * kSpoolBlockSize + 100, '\0');
    for (size_t i = 0; i < stream.size(); ++i) {
        // The bytes differ from their neighbours, so a short or shifted copy does not compare
        // equal.
        stream[i] = char(i * 7 % 251);
    }
    for (const Case& test : cases) {
        clearSettings();
        TemporaryDirectory folder;
        // The printer case sets no setting; its destination is the output file itself.
        if (test.printToFile) {
            setPropertyValue(test.setting, folder.file(test.destination).c_str());
        }
        gWatchedFile = folder.file(test.destination);
        FILE* spool = spoolOf(stream);
        FILE* out = std::fopen(folder.file("out").c_str(), "w");
        RecordedSleeps sleeps;
        EXPECT_EQ(deliverJob(spool, out, 2, cancelledOnceTheWatchedFileHasData),
                  JobOutput::Cancelled)
            << test.destination;
        std::fclose(out);
        std::fclose(spool);
        // The watched file gains data with the first block, so the check before the second block
        // cancels, leaving exactly one block.
        EXPECT_TRUE(readFileText(folder.file(test.destination)) ==
                    stream.substr(0, kSpoolBlockSize))
            << test.destination << ": " << readFileText(folder.file(test.destination)).size();
        if (test.setting == eTeeToFile) {
            // The printer's copies went out before.
            EXPECT_TRUE(readFileText(folder.file("out")) == stream + stream);
        }
    }
    clearSettings();
}

int waitForExit(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal yields -1 rather than an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MonitorLaunch, TheProgramGetsExactlyItsThreeArguments) {
    TemporaryDirectory folder;
    const std::string record = folder.file("args");
    // The script writes $0 and each argument, each followed by '|', and then the argument count
    // $#.
    const std::string program = folder.write(
        "monitor.sh", "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s|' \"$a\"; done > '" +
                          record + "'\nprintf '%s' \"$#\" >> '" + record + "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    StderrCapture capture;
    const pid_t child = launchMonitor(program.c_str(), "queue one", "33");
    ASSERT_GT(child, 0);
    EXPECT_EQ(waitForExit(child), 0);
    // The DEBUG line is written to this process's stderr, so the capture sees it.
    EXPECT_NE(capture.text().find("DEBUG: launch cardvigil, RasterFilterActive=True\n"),
              std::string::npos);
    // A shell script sees its path as $0; the rest are the queue and the status.
    EXPECT_EQ(readFileText(record), program + "|queue one|33|2");
}

TEST(MonitorLaunch, NoPathOrAProgramThatCannotRunEndsTheChildWithOne) {
    StderrCapture capture;
    // Even with no path a child is forked; it exits with 1 instead of running anything.
    const pid_t none = launchMonitor(nullptr, "q", "32");
    ASSERT_GT(none, 0);
    EXPECT_EQ(waitForExit(none), 1);
    const pid_t missing = launchMonitor("/nonexistent/cardvigil", "q", "32");
    ASSERT_GT(missing, 0);
    EXPECT_EQ(waitForExit(missing), 1);
    capture.stop();
}

TEST(MonitorLaunch, StartedOnlyWhenTheSettingsSwitchItOn) {
    clearSettings();
    setPropertyValue(eCardvigilitorFilename, "/nonexistent/cardvigil");
    // The filename alone starts nothing, and 0 is returned as no child.
    EXPECT_EQ(startStatusMonitor("q", "32"), 0);
    setPropertyValue(eCardvigilitor, "true");
    StderrCapture capture;
    const pid_t child = startStatusMonitor("q", "32");
    ASSERT_GT(child, 0);
    // With the switch on, a child is forked, and it exits with 1 because the path does not exist.
    EXPECT_EQ(waitForExit(child), 1);
    capture.stop();
    clearSettings();
}

} // namespace
