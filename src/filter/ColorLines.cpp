// SPDX-License-Identifier: Apache-2.0
#include "ColorLines.h"

#include <cstdio>

#include "ColorTransform.h"
#include "FrontEndLog.h"
#include "StderrLine.h"

namespace {

bool sendColorLine(FilterJob& job, const cups_page_header2_t& header, const unsigned char* row,
                   PrintLineBuffer& buffer) {
    PrintLine& line = buffer.line(static_cast<int>(header.cupsWidth), 32, IMAGE_TYPE_COLOR);
    static const ColorTransform noMatching;
    applyColorCorrection(job.color != nullptr ? *job.color : noMatching, line.pData, row,
                         header.cupsWidth);
    return sendPrintLine(job, line);
}

// Reads the page's rows from `from` on and throws them away, so that the next read is the next
// page's header and not pixel data.
void skipRows(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
              uint32_t from) {
    for (uint32_t y = from; y < header.cupsHeight; ++y) {
        if (cupsRasterReadPixels(job.raster, row, header.cupsBytesPerLine) == 0) {
            return;
        }
    }
}

// A raster that ends inside a page (a filter before this one failed) would otherwise print a
// partial card reported as printed. In a cancelled job the filters before this one were stopped
// too: its raster ends where they stopped, and that is no failure.
void reportShortPage(FilterJob& job, const cups_page_header2_t& header, uint32_t rowsRead) {
    if (jobCancelled(job)) {
        return;
    }
    logPrintCUPS(kLogError, "%s: The page ended after %u of its %u rows.", kSourceCardweave,
                 __LINE__, __func__, job.printerName, rowsRead, header.cupsHeight);
    failJob(job);
    job.pageCutShort = true;
}

} // namespace

int sendColorLines(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
                   PrintLineBuffer& buffer, int side, const RotationSettings& rotation,
                   CardRows card) {
    const RotatedPage rotated = checkAndRotateImage(job.raster, header, row, side, rotation);
    int sent = 0;
    if (rotated.bytes) {
        stderrText("DEBUG: sendRGBData rotate");
        if (rotated.rows < header.cupsHeight) {
            reportShortPage(job, header, rotated.rows);
        }
        for (uint32_t y = 0; y < rotated.rows; ++y) {
            if (!card.holds(y)) {
                continue;
            }
            if (!sendColorLine(job, header, rotated.row(y), buffer)) {
                break;
            }
            ++sent;
        }
        return sent;
    }
    for (uint32_t y = 0; y < header.cupsHeight; ++y) {
        if (cupsRasterReadPixels(job.raster, row, header.cupsBytesPerLine) == 0) {
            reportShortPage(job, header, y);
            break;
        }
        if (!card.holds(y)) {
            continue;
        }
        if (!sendColorLine(job, header, row, buffer)) {
            if (!jobCancelled(job)) {
                skipRows(job, header, row, y + 1);
            }
            break;
        }
        ++sent;
    }
    return sent;
}

int sendRGBData(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
                PrintLineBuffer& buffer, int side, CardRows card) {
    return sendColorLines(job, header, row, buffer, side, readRotationSettings(), card);
}
