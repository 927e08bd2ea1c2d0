// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include "CardRows.h"
#include "FilterJob.h"
#include "ImageRotation.h"
#include "PrintLineBuffer.h"

// Sends the raster rows of the page that `card` holds (counted after the turn) as colour lines
// (32-bit pixels, image type 16), matched through the job's colour transform and turned when the
// rotation settings say so; the other rows are read and dropped. Stops at the end of the page's
// rows, at a failed read or at a refused line (which fails the job); after a refused line the
// page's remaining rows are still read and dropped, so the raster stays at the next page. A
// cancelled job stops at once. `row` holds cupsBytesPerLine bytes. Returns the number of lines
// sent.
int sendColorLines(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
                   PrintLineBuffer& buffer, int side, const RotationSettings& rotation,
                   CardRows card = CardRows());

// The page's colour lines, turned as the settings say.
int sendRGBData(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
                PrintLineBuffer& buffer, int side, CardRows card = CardRows());
