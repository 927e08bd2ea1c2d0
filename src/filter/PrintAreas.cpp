// SPDX-License-Identifier: Apache-2.0
#include "PrintAreas.h"

#include <optional>
#include <string>

#include "PropertyTable.h"

namespace {

// Rows of a rectangle setting follow its first row: XStart, YStart, XLength, YLength.
enum RectField { kXStart, kYStart, kXLength, kYLength };
// Rows of an area follow its Enable row: Enable, XOrigin, YOrigin, XLength, YLength; the five
// areas of a side follow each other.
enum AreaField { kEnable, kXOrigin, kYOrigin, kAreaXLength, kAreaYLength, kAreaRows };

// The build fails unless a rectangle's four rows are consecutive in the setting enum, which is the
// layout that offset() arithmetic depends on. Two rectangles are checked here.
static_assert(eCR80MagStripeISOYLength == eCR80MagStripeISOXStart + kYLength &&
                  eProvletLRLandYLength == eProvletLRLandXStart + kYLength,
              "rectangle rows follow their first row");
// A side's five areas take 25 rows. YLength5 must therefore sit at Enable1 + 4 * 5 + 4 = Enable1 +
// 24.
static_assert(ePrintAreaFrontYLength5 == ePrintAreaFrontEnable1 + 4 * kAreaRows + kAreaYLength &&
                  ePrintAreaBackYLength5 == ePrintAreaBackEnable1 + 4 * kAreaRows + kAreaYLength &&
                  eKPanelFrontYLength5 == eKPanelFrontEnable1 + 4 * kAreaRows + kAreaYLength &&
                  eKPanelBackYLength5 == eKPanelBackEnable1 + 4 * kAreaRows + kAreaYLength,
              "area rows follow their Enable row, the areas of a side each other");

RIP_SETTING offset(RIP_SETTING first, int rows) {
    // The result is only a meaningful setting where the layout checked above holds.
    return static_cast<RIP_SETTING>(static_cast<int>(first) + rows);
}

int rectValue(RIP_SETTING first, RectField field) {
    // The field's enumerator is its row offset, for example kYLength = 3 rows after XStart.
    return getPropertyValueInt(offset(first, field));
}

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

bool isFront(int side) {
    return side == 0;
}

// The feature rectangle the side's option asks to leave free, by card size.
std::optional<Rect> featureArea(const cups_page_header2_t& header, int side) {
    const RIP_SETTING option = isFront(side) ? ePrintAreaFrontOption : ePrintAreaBackOption;
    // Only the CR80 and CR79 sizes have feature rectangles. With any other page size the side's
    // areas stay as the settings hold them.
    const bool cr80 = comparePropertyValue(ePageSize, "CR80");
    const bool cr79 = !cr80 && comparePropertyValue(ePageSize, "CR79");
    if (!cr80 && !cr79) {
        return std::nullopt;
    }
    // A single track in JIS mode is enough to choose the JIS stripe position.
    const bool jis = comparePropertyValue(eMag1TrackMode, "JIS") ||
                     comparePropertyValue(eMag2TrackMode, "JIS") ||
                     comparePropertyValue(eMag3TrackMode, "JIS");
    RIP_SETTING first;
    bool wholeHeight = true;
    if (comparePropertyValue(option, "omitMagStripe")) {
        first = cr80 ? (jis ? eCR80MagStripeJISXStart : eCR80MagStripeISOXStart)
                     : (jis ? eCR79MagStripeJISXStart : eCR79MagStripeISOXStart);
    } else if (comparePropertyValue(option, "omitSignature")) {
        first = cr80 ? eCR80SignatureXStart : eCR79SignatureXStart;
    } else if (comparePropertyValue(option, "omitSmartChip")) {
        first = cr80 ? eCR80SmartChipXStart : eCR79SmartChipXStart;
        // The smart chip is the only feature that uses its own YLength setting.
        wholeHeight = false;
    } else {
        // Any other option value, such as "FullCard" or "Undefined", asks for no feature
        // rectangle.
        return std::nullopt;
    }
    // A stripe or a signature panel runs the whole length of the card.
    const int height =
        wholeHeight ? static_cast<int>(header.cupsHeight) : rectValue(first, kYLength);
    return Rect{rectValue(first, kXStart), rectValue(first, kYStart), rectValue(first, kXLength),
                height};
}

// The visual-security rectangle of the front, when a corner is chosen.
std::optional<Rect> visualSecurityArea() {
    // The order of these names matches the corner index in firstRows.
    static const char* const corners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    // By type (Shimlet, Provlet), orientation (Port, Land) and corner (UL, UR, LL, LR).
    static const RIP_SETTING firstRows[2][2][4] = {
        {{eShimletULPortXStart, eShimletURPortXStart, eShimletLLPortXStart, eShimletLRPortXStart},
         {eShimletULLandXStart, eShimletURLandXStart, eShimletLLLandXStart, eShimletLRLandXStart}},
        {{eProvletULPortXStart, eProvletURPortXStart, eProvletLLPortXStart, eProvletLRPortXStart},
         {eProvletULLandXStart, eProvletURLandXStart, eProvletLLLandXStart, eProvletLRLandXStart}}};
    // The first corner that matches wins. When no corner matches, the front has no visual-security
    // rectangle.
    for (int corner = 0; corner < 4; ++corner) {
        if (!comparePropertyValue(eVisualSecurityArea, corners[corner])) {
            continue;
        }
        // Any type other than "Shimlet" selects the Provlet rows, and any orientation other than
        // "Portrait" selects the Land rows.
        const int type = comparePropertyValue(eVisualSecurityType, "Shimlet") ? 0 : 1;
        const int orientation =
            comparePropertyValue(eVisualSecurityOrientation, "Portrait") ? 0 : 1;
        const RIP_SETTING first = firstRows[type][orientation][corner];
        return Rect{rectValue(first, kXStart), rectValue(first, kYStart),
                    rectValue(first, kXLength), rectValue(first, kYLength)};
    }
    return std::nullopt;
}

void setNumber(RIP_SETTING setting, int value) {
    // Numbers are stored in the table as decimal text.
    setPropertyValue(setting, std::to_string(value).c_str());
}

MaskSettings readAreas(RIP_SETTING firstEnable) {
    MaskSettings mask;
    for (int i = 0; i < MaskSettings::kAreaCount; ++i) {
        // Area i's Enable row is i * 5 rows after the first one; for example, area 3 is at
        // firstEnable + 15.
        const RIP_SETTING enable = offset(firstEnable, i * kAreaRows);
        mask.enabled[size_t(i)] = comparePropertyValue(enable, "True");
        mask.areas[size_t(i)] =
            MaskArea::fromOriginAndLength(getPropertyValueInt(offset(enable, kXOrigin)),
                                          getPropertyValueInt(offset(enable, kYOrigin)),
                                          getPropertyValueInt(offset(enable, kAreaXLength)),
                                          getPropertyValueInt(offset(enable, kAreaYLength)));
    }
    return mask;
}

} // namespace

void checkDefinedPrintAreas(const cups_page_header2_t& header, int side) {
    std::optional<Rect> area = featureArea(header, side);
    if (isFront(side)) {
        if (std::optional<Rect> security = visualSecurityArea()) {
            // On the front, a chosen visual-security corner replaces any feature rectangle.
            area = security;
        }
    }
    if (!area) {
        return;
    }
    const RIP_SETTING first = isFront(side) ? ePrintAreaFrontEnable1 : ePrintAreaBackEnable1;
    // Setting the option to "Undefined" makes readPrintAreaMask read this side as AreasSet. The
    // rectangle written into area 1 then becomes a set region, while areas 2 to 5 keep their own
    // settings.
    setPropertyValue(isFront(side) ? ePrintAreaFrontOption : ePrintAreaBackOption, "Undefined");
    setPropertyValue(offset(first, kEnable), "True");
    setNumber(offset(first, kXOrigin), area->x);
    setNumber(offset(first, kAreaXLength), area->width);
    setNumber(offset(first, kYOrigin), area->y);
    setNumber(offset(first, kAreaYLength), area->height);
}

MaskSettings readPrintAreaMask(int side) {
    const RIP_SETTING option = isFront(side) ? ePrintAreaFrontOption : ePrintAreaBackOption;
    MaskSettings mask = readAreas(isFront(side) ? ePrintAreaFrontEnable1 : ePrintAreaBackEnable1);
    mask.imageType = IMAGE_TYPE_PRINT_AREA_MASK;
    // With "Undefined" the enabled areas are the set pixels; with any other option value the
    // pixels outside them are set.
    mask.mode = comparePropertyValue(option, "Undefined") ? MaskSettings::Mode::AreasSet
                                                          : MaskSettings::Mode::OutsideSet;
    // "FullCard" suppresses the mask even when areas are enabled. When no area is enabled, nothing
    // is sent either.
    mask.send = mask.anyEnabled() && !comparePropertyValue(option, "FullCard");
    return mask;
}

MaskSettings readKPanelMask(int side) {
    const RIP_SETTING apply = isFront(side) ? eKPanelFrontApply : eKPanelBackApply;
    MaskSettings mask = readAreas(isFront(side) ? eKPanelFrontEnable1 : eKPanelBackEnable1);
    mask.imageType = IMAGE_TYPE_K_PANEL_MASK;
    const bool none = comparePropertyValue(apply, "none");
    mask.mode = none                                       ? MaskSettings::Mode::AllSet
                : comparePropertyValue(apply, "Undefined") ? MaskSettings::Mode::AreasSet
                                                           : MaskSettings::Mode::OutsideSet;
    // "none" sets every pixel and is sent even when no area is enabled.
    mask.send = none || mask.anyEnabled();
    return mask;
}

int sendPrintAreaData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                      int side) {
    // This must run before readPrintAreaMask, because it rewrites the settings that the mask is
    // read from.
    checkDefinedPrintAreas(header, side);
    return sendMaskData(job, header, buffer, readPrintAreaMask(side));
}

int sendKPanelAreaData(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                       int side) {
    return sendMaskData(job, header, buffer, readKPanelMask(side));
}
