// SPDX-License-Identifier: Apache-2.0
#include "RasterPages.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "FrontEndLog.h"
#include "PageContent.h"
#include "PrintLineBuffer.h"
#include "RasterInput.h"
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

// Where the next card begins in the job's spool; -1 without one.
long spoolPosition(const FilterJob& job) {
    return job.spool != nullptr ? std::ftell(job.spool) : -1;
}

// The rows of the page that its card side takes: a page taller than the card (with bleed, which
// the page check allows) gives its middle ones. Empty where the core makes no side at the page's
// resolution.
std::optional<CardRows> cardRowsOf(InternalApiHandle* handle, const cups_page_header2_t& header) {
    unsigned columns = 0;
    unsigned lines = 0;
    if (RdfGetCardSideSize(handle, header.HWResolution[0], header.HWResolution[1], &columns,
                           &lines) != 0 ||
        columns == 0 || lines == 0) {
        return std::nullopt;
    }
    return CardRows::middle(header.cupsHeight, lines);
}

enum class HeaderRead { Read, End, Unreadable };

// Reads the next page header. A header that cannot be read is the end of the raster only where
// the input ended before it began (when the input is watched). In a cancelled job the filters
// before this one were stopped too, wherever they were.
HeaderRead readHeader(FilterJob& job, cups_page_header2_t& header) {
    const unsigned long long taken = job.input != nullptr ? job.input->bytesTaken() : 0;
    if (cupsRasterReadHeader2(job.raster, &header)) {
        return HeaderRead::Read;
    }
    if (job.input != nullptr && !job.input->endedAt(taken) && !jobCancelled(job)) {
        return HeaderRead::Unreadable;
    }
    return HeaderRead::End;
}

} // namespace

RasterPages printRasterPages(FilterJob& job, InternalApiHandle* handle, CardSides& sides,
                             void (*pageStarted)(), int mostPages) {
    RasterPages result;
    const char* queue = job.printerName;
    cups_page_header2_t header;
    cups_page_header2_t cardOpening{};        // the header of the page that began the current card
    long cardStart = -1;                      // where the current card begins in the spool
    std::optional<unsigned> copiesBeforeCard; // the printed copies when the current card began
    // A card goes out whole or not at all: one that cannot be finished is cut from the spool, and
    // its pages print no copies.
    const auto dropCard = [&]() {
        result.unsentCardAt = cardStart;
        result.lastPrintedCopies = copiesBeforeCard;
    };
    // A page that cannot be printed (or whose header cannot be read) fails the job and ends it:
    // the pages after it would not be the job that was sent.
    const auto refusePage = [&]() {
        failJob(job);
        if (!sides.opensCard()) {
            dropCard();
        }
    };
    while (result.pages < mostPages && !jobCancelled(job)) {
        const HeaderRead read = readHeader(job, header);
        if (read == HeaderRead::Unreadable) {
            logPrintCUPS(kLogError, "%s: The header of page %d cannot be read.", LOG_AT, queue,
                         result.pages + 1);
            refusePage();
        }
        if (read != HeaderRead::Read) {
            break;
        }
        ++result.pages;
        stderrLine("PAGE: %d of %d", result.pages, static_cast<int>(header.NumCopies));
        // Checked before anything of the page reaches the core: the colour lines read cupsWidth
        // pixels of three bytes from rows of cupsBytesPerLine bytes, and a card's header
        // announces the line width of its first side's resolution for both sides.
        std::string refusal = rasterPageRefusal(header);
        if (refusal.empty() && !sides.opensCard()) {
            refusal = secondSideRefusal(cardOpening, header, sides.current() == 1);
        }
        std::optional<CardRows> card;
        if (refusal.empty() && !(card = cardRowsOf(handle, header))) {
            refusal = "HWResolution=" + std::to_string(header.HWResolution[0]) + "x" +
                      std::to_string(header.HWResolution[1]) +
                      " (the printer model has no card side at it)";
        }
        if (!refusal.empty()) {
            logPrintCUPS(kLogError, "%s: %s", LOG_AT, queue, refusal.c_str());
            refusePage();
            break;
        }
        if (sides.opensCard()) {
            cardOpening = header;
            cardStart = spoolPosition(job);
            copiesBeforeCard = result.lastPrintedCopies;
        }
        std::unique_ptr<unsigned char[]> row(
            new (std::nothrow) unsigned char[header.cupsBytesPerLine]);
        if (!row) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (1)", LOG_AT, queue,
                         static_cast<int>(header.cupsBytesPerLine));
            refusePage();
            break;
        }
        std::unique_ptr<PrintLineBuffer> buffer = PrintLineBuffer::create(header.cupsWidth);
        if (!buffer) {
            logPrintCUPS(kLogError, "%s: malloc of %d bytes failed (2)", LOG_AT, queue,
                         static_cast<int>(header.cupsWidth * 4));
            refusePage();
            break;
        }
        if (!setResolution(handle, header)) {
            logPrintCUPS(kLogError, "failed to set printer resolution", LOG_AT);
            refusePage();
            break;
        }
        if (RdfStartPage(handle, nullptr) != 0) {
            failJob(job);
        }
        if (pageStarted != nullptr) {
            pageStarted();
        }
        result.linesRipped += sendPage(job, header, row.get(), *buffer, sides.current(), *card);
        if (jobCancelled(job)) {
            break;
        }
        stderrText("Eject the page");
        if (RdfEndPage(handle) != 0) {
            failJob(job);
        }
        if (job.pageCutShort) {
            // The raster ended inside the page (reported, the job failed): its card has blank
            // rows, and no page follows.
            dropCard();
            break;
        }
        result.lastPrintedCopies = header.NumCopies;
        sides.next();
    }
    return result;
}
