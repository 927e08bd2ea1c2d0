// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <cstdint>
#include <string>

// Whether a raster page can become a card side: chunked RGB of 8 bits per colour and 24 bits
// per pixel, a resolution the core takes (PageLimits), rows exactly as long as the pixels they
// carry, and a size that is neither empty nor larger than a card at the page's resolution with
// its bleed. The colour lines read cupsWidth pixels of 3 bytes from each row, so a page that
// fails would be read past its rows or refused by the core half-way.
bool isPrintableRasterPage(const cups_page_header2_t& header);

// Why a page cannot become a card side, as its ERROR line says it after the queue name: the
// fields that fail the check above and what they should be. Empty when the page can.
std::string rasterPageRefusal(const cups_page_header2_t& header);

// Why the second page of a two-sided card cannot join its first (`secondIsBack`: the second page
// is the back side): a card is made at one resolution. Empty when it can.
std::string secondSideRefusal(const cups_page_header2_t& first, const cups_page_header2_t& second,
                              bool secondIsBack);

// The colour space a header names, as the number the stream carried: it need not be one of
// cups_cspace_t's values, and a message reports it as it came.
uint32_t colorSpaceNumber(const cups_page_header2_t& header);
