// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include "FilterJob.h"
#include "MaskLines.h"
#include "PrintLineBuffer.h"

// Derives area 1 of the side's print areas from the feature the side's option leaves free
// (magnetic stripe, signature panel, smart chip, for CR80 and CR79 cards) or, on the front, from
// the visual-security image, which wins. The area and the option "Undefined" are written into
// the settings and stay for the rest of the job.
void checkDefinedPrintAreas(const cups_page_header2_t& header, int side);

// The side's print-area mask as the settings define it (side 0 the front, 1 the back).
MaskSettings readPrintAreaMask(int side);
// The side's K-panel mask as the settings define it.
MaskSettings readKPanelMask(int side);

// The page's print-area mask (after the feature areas are set up), when the side has one.
// Returns the number of lines sent.
int sendPrintAreaData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                      int side);
// The page's K-panel mask, when the side has one. Returns the number of lines sent.
int sendKPanelAreaData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                       int side);
