// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include "CardRows.h"
#include "FilterJob.h"
#include "PrintLineBuffer.h"

// Everything a started page hands the core, in the fixed order: on a front side (side 0) the
// card's magnetic tracks, then the print-area mask, the K-panel mask, the colour lines and the
// two resin-scramble passes, each a line per row that `card` holds. `row` holds cupsBytesPerLine
// bytes; `buffer` room for cupsWidth 32-bit pixels. Returns the number of colour lines sent. A
// cancelled job ends the steps at the next line.
int sendPage(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
             PrintLineBuffer& buffer, int side, CardRows card = CardRows());
