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

} // namespace

RasterPages printRasterPages(FilterJob& job, InternalApiHandle* handle, CardSides& sides,
                             void (*pageStarted)(), int mostPages) {
    RasterPages result;
    const char* queue = job.printerName;
    cups_page_header2_t header;
    while (result.pages < mostPages && !jobCancelled(job) &&
           cupsRasterReadHeader2(job.raster, &header)) {
        ++result.pages;
        result.lastCopies = header.NumCopies;
        std::fprintf(stderr, "PAGE: %d of %d\n", result.pages, static_cast<int>(header.NumCopies));
        if (!setResolution(handle, header)) {
            logPrintCUPS(kLogError, "failed to set printer resolution", LOG_AT);
            failJob(job);
            break;
        }
        // Checked before anything is made for the page: the colour lines read cupsWidth pixels
        // of three bytes from rows of cupsBytesPerLine bytes.
        if (!isPrintableRasterPage(header)) {
            logPrintCUPS(kLogError,
                         "%s: cupsBitsPerColor=%d (should be 8), cupsColorSpace=%d (should be %d)",
                         LOG_AT, queue, static_cast<int>(header.cupsBitsPerColor),
                         static_cast<int>(colorSpaceNumber(header)), 1);
            break;
        }
        std::unique_ptr<unsigned char[]> row(
            new (std::nothrow) unsigned char[header.cupsBytesPerLine]);
        if (!row) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (1)", LOG_AT, queue,
                         static_cast<int>(header.cupsBytesPerLine));
            break;
        }
        std::unique_ptr<PrintLineBuffer> buffer = PrintLineBuffer::create(header.cupsWidth);
        if (!buffer) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (2)", LOG_AT, queue,
                         static_cast<int>(header.cupsWidth * 4));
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
        std::fputs("Eject the page\n", stderr);
        if (RdfEndPage(handle) != 0) {
            failJob(job);
        }
        sides.next();
    }
    return result;
}
