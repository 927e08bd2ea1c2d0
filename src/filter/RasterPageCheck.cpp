// SPDX-License-Identifier: Apache-2.0
#include "RasterPageCheck.h"

#include <cstdint>
#include <cstring>

namespace {

// The longest edge of the largest card the printer models describe (CR80, 85.6 mm), in
// hundredths of a millimetre, and the margin allowed for a driver that rounds the page up or
// adds bleed: a quarter.
constexpr unsigned long long kLongestCardEdge = 8560;
constexpr unsigned long long kMarginQuarters = 5;
constexpr unsigned long long kHundredthsPerInch = 2540;
constexpr unsigned kHighestResolution = 2400;

// An enumerated header field as the 32-bit number the stream carried: any number can arrive
// there, and one outside the enumeration must not be loaded as a value of it.
template <typename Enumeration> uint32_t numberIn(const Enumeration& field) {
    static_assert(sizeof(Enumeration) == sizeof(uint32_t), "raster header fields are 32-bit");
    uint32_t number;
    std::memcpy(&number, &field, sizeof number);
    return number;
}

} // namespace

uint32_t colorSpaceNumber(const cups_page_header2_t& header) {
    return numberIn(header.cupsColorSpace);
}

unsigned long long largestPageEdge(unsigned resolution) {
    return (kLongestCardEdge * resolution * kMarginQuarters + kHundredthsPerInch * 4 - 1) /
           (kHundredthsPerInch * 4);
}

bool isPrintableRasterPage(const cups_page_header2_t& header) {
    if (header.cupsBitsPerColor != 8 || numberIn(header.cupsColorSpace) != CUPS_CSPACE_RGB ||
        numberIn(header.cupsColorOrder) != CUPS_ORDER_CHUNKED || header.cupsBitsPerPixel != 24) {
        return false;
    }
    const unsigned resolutionX = header.HWResolution[0];
    const unsigned resolutionY = header.HWResolution[1];
    if (resolutionX == 0 || resolutionY == 0 || resolutionX > kHighestResolution ||
        resolutionY > kHighestResolution) {
        return false;
    }
    if (header.cupsWidth == 0 || header.cupsHeight == 0 ||
        header.cupsWidth > largestPageEdge(resolutionX) ||
        header.cupsHeight > largestPageEdge(resolutionY)) {
        return false;
    }
    return static_cast<unsigned long long>(header.cupsBytesPerLine) >=
           static_cast<unsigned long long>(header.cupsWidth) * 3;
}
