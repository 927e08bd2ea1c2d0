// SPDX-License-Identifier: Apache-2.0
#include "RasterPages.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "FrontEndLog.h"
#include "PageContent.h"
#include "PrintLineBuffer.h"
#include "RasterPageCheck.h"
#include "StderrLine.h"

#define LOG_AT kSourceCardweave, __LINE__, __func__

namespace {

// Both resolutions of the page header into the core; false when the core refuses one.
bool setResolution(InternalApiHandle* handle, const cups_page_header2_t& header) {
    const char* const names[] = {"ResolutionX", "ResolutionY"};
    for (int axis = 0; axis < 2; ++axis) {
        const std::string value = std::to_string(static_cast<int>(header.HWResolution[axis]));
        if (RdfSetPropertyValue(handle, "Hidden", names[axis], value.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

// A page that cannot be printed fails the job and ends it: the pages after it would not be the
// job that was sent.
void refusePage(FilterJob& job, RasterPages& result) {
    failJob(job);
    result.pageRefused = true;
}

} // namespace

RasterPages printRasterPages(FilterJob& job, InternalApiHandle* handle, CardSides& sides,
                             void (*pageStarted)(), int mostPages) {
    RasterPages result;
    const char* queue = job.printerName;
    cups_page_header2_t header;
    cups_page_header2_t cardOpening{}; // the header of the page that began the current card
    while (result.pages < mostPages && !jobCancelled(job) &&
           cupsRasterReadHeader2(job.raster, &header)) {
        ++result.pages;
        result.lastCopies = header.NumCopies;
        stderrLine("PAGE: %d of %d", result.pages, static_cast<int>(header.NumCopies));
        // Checked before anything of the page reaches the core: the colour lines read cupsWidth
        // pixels of three bytes from rows of cupsBytesPerLine bytes, and a card's header
        // announces the line width of its first side's resolution for both sides.
        std::string refusal = rasterPageRefusal(header);
        if (refusal.empty() && !sides.opensCard()) {
            refusal = secondSideRefusal(cardOpening, header, sides.current() == 1);
        }
        if (!refusal.empty()) {
            logPrintCUPS(kLogError, "%s: %s", LOG_AT, queue, refusal.c_str());
            refusePage(job, result);
            break;
        }
        if (sides.opensCard()) {
            cardOpening = header;
        }
        std::unique_ptr<unsigned char[]> row(
            new (std::nothrow) unsigned char[header.cupsBytesPerLine]);
        if (!row) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (1)", LOG_AT, queue,
                         static_cast<int>(header.cupsBytesPerLine));
            refusePage(job, result);
            break;
        }
        std::unique_ptr<PrintLineBuffer> buffer = PrintLineBuffer::create(header.cupsWidth);
        if (!buffer) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (2)", LOG_AT, queue,
                         static_cast<int>(header.cupsWidth * 4));
            refusePage(job, result);
            break;
        }
        if (!setResolution(handle, header)) {
            logPrintCUPS(kLogError, "failed to set printer resolution", LOG_AT);
            refusePage(job, result);
            break;
        }
        if (RdfStartPage(handle, nullptr) != 0) {
            failJob(job);
        }
        if (pageStarted != nullptr) {
            pageStarted();
        }
        result.linesRipped += sendPage(job, header, row.get(), *buffer, sides.current());
        if (jobCancelled(job)) {
            break;
        }
        stderrText("Eject the page");
        if (RdfEndPage(handle) != 0) {
            failJob(job);
        }
        sides.next();
    }
    return result;
}
