// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include "FilterJob.h"
#include "PrintLineBuffer.h"

// Sends one resin-scramble pass over the whole page: pass 0 a pattern of
// 8 × 8 blocks, each marked with probability 2/5, as lines of image type 64; pass 1 of 2 × 2
// blocks, each marked with probability 10/11, as type 65. A marked pixel is four bytes 0x00, an
// unmarked one four bytes 0xFF. The blocks are drawn column of blocks by column of blocks from
// the job's random source. Returns the number of lines sent; a refused line fails the job and
// ends the pass.
int sendScramblePass(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                     int pass);

// The page's scramble pass, when the ResinScramble setting is "True"; 0 lines otherwise.
int sendResinScrambleData(FilterJob& job, const cups_page_header2_t& header,
                          PrintLineBuffer& buffer, int pass);
