// SPDX-License-Identifier: Apache-2.0
#include "SideGeometry.h"

#include <algorithm>
#include <climits>

#include "ErrorDefinition.h"
#include "HeadSettings.h"
#include "Logging.h"
#include "PropUtilHidden.h"
#include "RdfException.h"
#include "SettingReads.h"

namespace {

// Horizontal resolutions must be whole multiples of this; 600 dpi, for instance, gives a factor of
// 2 on the head line and the overhang.
constexpr unsigned kBaseResolution = 300;
constexpr unsigned kMaxResolutionFactor = 4;
// The panel header carries a panel's line count in 16 bits.
constexpr unsigned kMaxPanelLines = 0xFFFF;

} // namespace

// Clamps the area's last line to the card: with image.top 10 and image.bottom 100 on a card of 100
// lines (page.bottom 100), the side takes min(101, 100) - 10 = 90 lines.
int SideGeometry::imageLines() const {
    return std::min(image.bottom + 1, page.bottom) - image.top;
}

SideGeometry readSideGeometry(const boost::shared_ptr<Properties>& props, const CardSupport& card,
                              unsigned resolutionX, unsigned resolutionY) {
    PropUtilHidden hidden(props);
    const unsigned lineWidth = readPrintLineWidth(hidden);
    unsigned overhang = 0;
    SettingReads()
        .read(overhang, hidden, &PropUtilHidden::getPrintLineRightOverhang)
        .report("Error retrieving hidden property right overhang, code = %x");

    const unsigned pageLength = card.getDevicePageLength();
    const unsigned pageWidth = card.getDevicePageWidth();
    const unsigned areaLeft = card.getDeviceImageAreaLeft();
    const unsigned areaRight = card.getDeviceImageAreaRight();
    const unsigned areaTop = card.getDeviceImageAreaTop();
    const unsigned areaBottom = card.getDeviceImageAreaBottom();

    // Everything of a side is sized and indexed from these numbers, so they are checked before
    // any panel or error row is made.
    if (pageLength > kMaxPanelLines) {
        RDF_LOG("Card side of %u lines at a vertical resolution of %u dpi is longer than the %u "
                "lines a panel can carry",
                pageLength, resolutionY, kMaxPanelLines);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // Integer division; the check below rejects resolutions it would round down, such as 450 dpi.
    const unsigned factor = resolutionX / kBaseResolution;
    // Widened to long long so that the products and the subtraction below cannot wrap before they
    // are checked.
    const long long headLine = (long long)factor * lineWidth;
    const long long scaledOverhang = (long long)factor * overhang;
    const long long pageLeft = headLine - scaledOverhang - (long long)pageWidth;
    // The head prints whole multiples of its base resolution; anything between them would come
    // out at the wrong scale.
    const bool fits = resolutionX % kBaseResolution == 0 && factor >= 1 &&
                      factor <= kMaxResolutionFactor && headLine <= INT_MAX && pageLeft >= 0 &&
                      areaLeft <= areaRight && areaRight <= pageWidth && areaTop <= areaBottom &&
                      areaBottom <= pageLength && headLine - (pageLeft + areaLeft) > 0;
    // The last condition requires the image area to start inside the head line.
    if (!fits) {
        RDF_LOG("Card side does not fit the print head: resolution %u x %u dpi, head line %lld, "
                "overhang %lld, page %u x %u, image area %u..%u x %u..%u",
                resolutionX, resolutionY, headLine, scaledOverhang, pageWidth, pageLength, areaLeft,
                areaRight, areaTop, areaBottom);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }

    SideGeometry geometry;
    // The int casts hold because headLine was checked against INT_MAX, and every edge of the page
    // and the image lies at or below it.
    geometry.lineWidth = int(headLine);
    // Page rows start at 0, so page.bottom is the card's line count.
    geometry.page = RdfRect(int(pageLeft), 0, int(pageLeft + pageWidth), int(pageLength));
    geometry.image =
        RdfRect(geometry.page.left + int(areaLeft), geometry.page.top + int(areaTop),
                geometry.page.left + int(areaRight), geometry.page.top + int(areaBottom));
    return geometry;
}
