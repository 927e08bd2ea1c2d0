// SPDX-License-Identifier: Apache-2.0
// cardweave: the CUPS raster filter. One process prints one job: the queue's PPD and the job
// options fill the settings, each raster page becomes one card side in the driver core, and at
// the end the spooled printer stream goes to standard output once per copy.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <cups/file.h>
#include <cups/raster.h>

#include "AsciiCase.h"
#include "CancelRequest.h"
#include "CardSides.h"
#include "ColorManagement.h"
#include "CupsCommand.h"
#include "DebugFiles.h"
#include "FilterGlobals.h"
#include "FilterJob.h"
#include "FrontEndLog.h"
#include "JobCopies.h"
#include "JobOutput.h"
#include "MonitorLaunch.h"
#include "PpdSettings.h"
#include "PrinterSetup.h"
#include "PropertyTable.h"
#include "RasterInput.h"
#include "RasterPages.h"
#include "StderrLine.h"
#include "Usage.h"
#include "WholeWrite.h"

#define LOG_AT kSourceCardweave, __LINE__, __func__

namespace {

constexpr size_t kCancelZeroBytes = 600;

[[noreturn]] void outputFailed() {
    logPrintCUPS(kLogError, "Cannot write the print job to standard output: %s", LOG_AT,
                 std::strerror(errno));
    std::exit(1);
}

void shutdownPrinter() {
    try {
        if (RdfEndDocument(ghRDF) != 0) {
            gExitCode = 1;
        }
    } catch (const std::exception& error) {
        gExitCode = 1;
        logPrintCUPS(kLogCrit, "Exception shutdown printer, end document: %s", LOG_AT,
                     error.what());
    }
    try {
        stopLogging(ghRDF);
    } catch (const std::exception& error) {
        logPrintCUPS(kLogCrit, "Exception shutdown printer, stop logging: %s", LOG_AT,
                     error.what());
    }
    try {
        if (RdfDestroyHandle(ghRDF) != 0) {
            gExitCode = 1;
        }
    } catch (const std::exception& error) {
        gExitCode = 1;
        logPrintCUPS(kLogCrit, "Exception shutdown printer, destroy handle: %s", LOG_AT,
                     error.what());
    }
    ghRDF = nullptr;
}

// The cancel steps, run once SIGTERM has been noted (after the page loop, before a copy or at the
// end of the job): 600 zero bytes end whatever the printer is waiting for, then the page and the
// document are ended when the core still exists. The spool is dropped.
[[noreturn]] void cancelJob() {
    static const unsigned char zeros[kCancelZeroBytes] = {};
    // Not cut short by a second SIGTERM: they end the packet the printer is in.
    const bool written = std::fflush(stdout) == 0 && writeWhole(STDOUT_FILENO, zeros, sizeof zeros,
                                                                nullptr) == WriteEnd::Written;
    const int writeError = errno;
    if (ghRDF != nullptr) {
        if (RdfEndPage(ghRDF) != 0) {
            gExitCode = 1;
        }
        shutdownPrinter();
    }
    if (!written) {
        // CUPS stops the backend together with the filters: a printer's end that has gone is
        // part of the cancel, not a failure of the job.
        stderrLine("DEBUG: The cancelled job's zero bytes did not reach the printer: %s",
                   std::strerror(writeError));
    }
    std::exit(gExitCode);
}

int runCommandFile(int argc, char** argv) {
    cups_file_t* commands = nullptr;
    if (argc == 7) {
        commands = cupsFileOpen(argv[6], "r");
        if (commands == nullptr) {
            logPrintCUPS(kLogError, "ERROR: Unable to open command file -  %s", LOG_AT, argv[6]);
            return 1;
        }
    } else {
        commands = cupsFileStdin();
    }
    cupsCommand(commands);
    cupsFileClose(commands);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A closed output pipe must be a failure we report, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);

    if (argc == 2) {
        if (equalsIgnoringCase(argv[1], "--help") || equalsIgnoringCase(argv[1], "-h")) {
            usage();
        }
        if (equalsIgnoringCase(argv[1], "--version")) {
            stderrText(kCardweaveVersion);
            return 1;
        }
    }
    if (argc < 6 || argc > 7) {
        stderrLine("usage: %s job-id user title copies options [file]",
                   argv[0] != nullptr ? argv[0] : "");
        stderrText("       Use --help or -h to see all possible options.");
        return 1;
    }

    if (argv[0] == nullptr || argv[0][0] == '\0') {
        logPrintCUPS(kLogError, "Failed to get the printer name from the argument list.", LOG_AT);
        printerName = "Unknown printer name";
    } else {
        printerName = argv[0];
    }
    const char* queue = printerName.c_str();

    const char* found = findPPDFile(queue);
    if (found == nullptr) {
        logPrintCUPS(kLogError, "Cannot find PPD file for printer: %s", LOG_AT, queue);
        return 1;
    }
    const std::string ppdPath = found;
    ppd = ppdOpenFile(ppdPath.c_str());
    if (ppd == nullptr) {
        logPrintCUPS(kLogError, "Cannot open PPD file for printer: %s, file: %s", LOG_AT, queue,
                     ppdPath.c_str());
        return 1;
    }
    initPropertyValues(argc, argv);
    ppdClose(ppd);
    ppd = nullptr;

    const char* contentType = std::getenv("CONTENT_TYPE");
    if (contentType != nullptr && std::strcmp(contentType, "application/vnd.cups-command") == 0) {
        return runCommandFile(argc, argv);
    }

    // The first filter of a chain is given the document's file; any other reads standard input.
    if (argc == 7) {
        fd = openRasterDocument(argv[6]);
        if (fd < 0) {
            logPrintCUPS(kLogError, "Cannot open '%s' for reading: %s", LOG_AT, argv[6],
                         std::strerror(errno));
            return 1;
        }
    }
    // Not closed at an early exit: the process ends with it.
    std::unique_ptr<RasterInput> input(new RasterInput(fd));
    ras = input->raster();
    if (ras == nullptr) {
        logPrintCUPS(kLogError, "Cannot perform raster open for printer: %s", LOG_AT, queue);
        return 1;
    }
    if (getPropertyValueString(eModelName) == nullptr) {
        logPrintCUPS(kLogError, "Failed to retrieve printer model from %s PPD file!", LOG_AT,
                     ppdPath.c_str());
        return 1;
    }
    processCmdLineOptions(argc, argv);
    const ColorTransform color = initColorCorrection();

    copiesfile = std::tmpfile();
    if (copiesfile == nullptr) {
        logPrintCUPS(kLogError, "Cannot create the spool file: %s", LOG_AT, std::strerror(errno));
        return 1;
    }
    // Without a core no page can print: the job ends before any is read.
    if (!initPrinter(copiesfile)) {
        return 1;
    }
    const pid_t child = startStatusMonitor(printerName, printerStatus);
    if (child < 0) {
        return 1;
    }

    RdfPageSink sink(ghRDF);
    FilterJob job;
    job.sink = &sink;
    job.raster = ras;
    job.input = input.get();
    job.spool = copiesfile;
    job.color = &color;
    job.printerName = queue;
    job.exitCode = &gExitCode;
    job.cancelled = cancelRequested;

    CardSides sides(comparePropertyValue(ePrintBothSides, "True"),
                    comparePropertyValue(ePrintBackonFront, "True"),
                    comparePropertyValue(ePrintBackOnly, "True"));
    const RasterPages pages = printRasterPages(job, ghRDF, sides, installCancelHandler);
    if (cancelRequested()) {
        cancelJob();
    }

    stderrLine("%s: %ld lines ripped.", queue, pages.linesRipped);
    shutdownPrinter();
    input.reset();
    ras = nullptr;
    // A card that could not be finished goes out not at all: the core has ended it as it
    // stood.
    if (pages.unsentCardAt >= 0 && !cutSpool(copiesfile, pages.unsentCardAt)) {
        logPrintCUPS(kLogError, "Cannot cut the spool file: %s", LOG_AT, std::strerror(errno));
        std::exit(1);
    }

    std::fflush(copiesfile);
    const unsigned copies = jobCopies(
        getPropertyValueInt(eCopies), pages.lastPrintedCopies.value_or(0),
        pages.lastPrintedCopies.has_value(), commandLineCopies(argv[4], contentType, argc == 7));
    const JobOutput output = deliverJob(copiesfile, stdout, copies, cancelRequested);
    if (output == JobOutput::OutputFailed) {
        outputFailed();
    }
    if (output == JobOutput::FileFailed) {
        // Reported by the copy; the job was not delivered as asked.
        std::exit(1);
    }
    if (output == JobOutput::Cancelled) {
        cancelJob();
    }
    std::fclose(copiesfile);
    copiesfile = nullptr;

    stderrLine("DEBUG: signal the status monitor pid=%d, getpid=%d", static_cast<int>(child),
               static_cast<int>(getpid()));
    // A cancel noted anywhere up to here (in the pause after the last copy, during the
    // TeeToFile copy) still cancels the job; one after this point comes after the job is done.
    if (closeCancelWindow()) {
        cancelJob();
    }
    if (pages.pages == 0) {
        stderrLine("ERROR: %s: No pages found!", queue);
        logPrintCUPS(kLogError, "%s: No pages found!", LOG_AT, queue);
        gExitCode = 1;
    } else if (gExitCode == 0) {
        // Only a job that succeeds is ready to print.
        stderrText("Ready to print.", LineEnd::None);
    }
    stderrLine("Exiting raster, Page=%d, child pid=%d, getpid=%d getppid=%d", pages.pages,
               static_cast<int>(child), static_cast<int>(getpid()), static_cast<int>(getppid()));
    std::exit(gExitCode);
}
