// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a raster page may be for the core to make a card side of it. The front end's page check
// and the core both go by these, so that a page the check lets through is one the core takes;
// the lines and columns of a card side at a resolution come from the core's card geometry.
namespace PageLimits {

// The horizontal resolutions whose lines the printer takes: 300 dpi, and 600 dpi, which doubles
// the line. As a message names them:
constexpr bool takesResolutionAcross(unsigned dpi) {
    return dpi == 300 || dpi == 600;
}
constexpr const char kResolutionsAcross[] = "300 or 600";

// The highest resolution either way.
constexpr unsigned kHighestResolution = 2400;

// The longest pixel count a page edge may have at a resolution (dots per inch): the longest edge
// of the largest card the printer models describe (CR80, 85.6 mm) and a quarter more for bleed.
// The core centres a line wider than the card's image area on it; the front end cuts a page
// longer than the card's lines to its middle ones.
constexpr unsigned long long largestPageEdge(unsigned resolution) {
    // In hundredths of a millimetre, and the margin in quarters.
    constexpr unsigned long long longestCardEdge = 8560;
    constexpr unsigned long long marginQuarters = 5;
    constexpr unsigned long long hundredthsPerInch = 2540;
    return (longestCardEdge * resolution * marginQuarters + hundredthsPerInch * 4 - 1) /
           (hundredthsPerInch * 4);
}

} // namespace PageLimits
