// SPDX-License-Identifier: Apache-2.0
#include "RasterPageCheck.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "PageLimits.h"

namespace {

// An enumerated header field as the 32-bit number the stream carried: any number can arrive
// there, and one outside the enumeration must not be loaded as a value of it.
template <typename Enumeration> uint32_t numberIn(const Enumeration& field) {
    // The memcpy below needs the field to be exactly four bytes.
    static_assert(sizeof(Enumeration) == sizeof(uint32_t), "raster header fields are 32-bit");
    uint32_t number;
    // Copying the bytes reads the number without loading an enumeration value that may not exist.
    std::memcpy(&number, &field, sizeof number);
    return number;
}

std::string formatted(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a message longer than 255 characters and always ends it with a terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool hasResolution(unsigned resolution) {
    // Zero is refused as well as anything above the highest resolution.
    return resolution != 0 && resolution <= PageLimits::kHighestResolution;
}

bool fitsEdge(unsigned pixels, unsigned resolution) {
    // The largest edge in pixels depends on the resolution along that edge, so width is checked
    // against the across resolution and height against the down resolution.
    return pixels != 0 && pixels <= PageLimits::largestPageEdge(resolution);
}

} // namespace

uint32_t colorSpaceNumber(const cups_page_header2_t& header) {
    return numberIn(header.cupsColorSpace);
}

std::string rasterPageRefusal(const cups_page_header2_t& header) {
    // The checks run in order and only the first failure is reported, so a header with several
    // faults names one of them. The printed 1 is the number of CUPS_CSPACE_RGB.
    if (header.cupsBitsPerColor != 8 || colorSpaceNumber(header) != CUPS_CSPACE_RGB) {
        return formatted("cupsBitsPerColor=%d (should be 8), cupsColorSpace=%d (should be %d)",
                         static_cast<int>(header.cupsBitsPerColor),
                         static_cast<int>(colorSpaceNumber(header)), 1);
    }
    // Chunked order with 24 bits per pixel means 3 bytes per pixel, which the row-length check
    // below relies on.
    if (numberIn(header.cupsColorOrder) != CUPS_ORDER_CHUNKED || header.cupsBitsPerPixel != 24) {
        return formatted("cupsColorOrder=%u (should be %d), cupsBitsPerPixel=%u (should be 24)",
                         numberIn(header.cupsColorOrder), static_cast<int>(CUPS_ORDER_CHUNKED),
                         header.cupsBitsPerPixel);
    }
    const unsigned resolutionX = header.HWResolution[0];
    const unsigned resolutionY = header.HWResolution[1];
    if (!hasResolution(resolutionX) || !hasResolution(resolutionY)) {
        return formatted("HWResolution=%ux%u (should be 1 to %u)", resolutionX, resolutionY,
                         PageLimits::kHighestResolution);
    }
    // A resolution across that is in range can still be one the printer does not take.
    if (!PageLimits::takesResolutionAcross(resolutionX)) {
        return formatted("HWResolution=%ux%u (should be %s across)", resolutionX, resolutionY,
                         PageLimits::kResolutionsAcross);
    }
    if (!fitsEdge(header.cupsWidth, resolutionX) || !fitsEdge(header.cupsHeight, resolutionY)) {
        return formatted("cupsWidth=%u (should be 1 to %llu), cupsHeight=%u (should be 1 to %llu)",
                         header.cupsWidth, PageLimits::largestPageEdge(resolutionX),
                         header.cupsHeight, PageLimits::largestPageEdge(resolutionY));
    }
    // Each row is read whole, so a row length the pixels do not give would be allocated and
    // read for nothing.
    const unsigned long long rowBytes = static_cast<unsigned long long>(header.cupsWidth) * 3;
    // The product is 64-bit, so width times 3 cannot wrap. For example, a width of 1016 requires
    // 3048 bytes per line.
    if (header.cupsBytesPerLine != rowBytes) {
        return formatted("cupsBytesPerLine=%u (should be %llu)", header.cupsBytesPerLine, rowBytes);
    }
    // An empty string means the page can be printed, and isPrintableRasterPage depends on this.
    return std::string();
}

bool isPrintableRasterPage(const cups_page_header2_t& header) {
    return rasterPageRefusal(header).empty();
}

std::string secondSideRefusal(const cups_page_header2_t& first, const cups_page_header2_t& second,
                              bool secondIsBack) {
    // Only the resolutions of the two sides are compared, because each side has already passed
    // rasterPageRefusal on its own.
    if (first.HWResolution[0] == second.HWResolution[0] &&
        first.HWResolution[1] == second.HWResolution[1]) {
        return std::string();
    }
    // For example, a back at 300x600 after a front at 300x300 gives "back side
    // HWResolution=300x600 (should be 300x300 as the front side)".
    return formatted("%s side HWResolution=%ux%u (should be %ux%u as the %s side)",
                     secondIsBack ? "back" : "front", second.HWResolution[0],
                     second.HWResolution[1], first.HWResolution[0], first.HWResolution[1],
                     secondIsBack ? "front" : "back");
}
