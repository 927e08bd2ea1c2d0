// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ApiJob.h"
#include "FilterTestSupport.h"
#include "PropertyTable.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pixel = std::pair<size_t, size_t>; // line, column of a decoded panel
using Setting = std::pair<RIP_SETTING, const char*>;

constexpr unsigned kWidth = 600; // narrower than the image area, so that columns line up
constexpr unsigned kHeight = 40;

// One page of one colour.
void addFlatPage(MemoryRaster& raster, uint8_t r, uint8_t g, uint8_t b) {
    Bytes rows;
    for (unsigned i = 0; i < kWidth * kHeight; ++i) {
        rows.insert(rows.end(), {r, g, b});
    }
    raster.addPage(MemoryRaster::rgbHeader(kWidth, kHeight), rows);
}

// Decoded panels of a one-page job with the given front-end settings.
std::vector<cmdstream::DecodedPanel> panelsWith(MemoryRaster& raster,
                                                const std::vector<Setting>& settings) {
    clearSettings();
    for (const Setting& s : settings) {
        setPropertyValue(s.first, s.second);
    }
    const ApiRun run = runRasterJob(raster, pixelExactSettings());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.colorLines, int(kHeight));
    return panelsOf(run);
}

// Every panel pixel that differs between two jobs. Panels are matched by their id; a panel
// that one job does not send counts as blank, as does a shorter panel past its end (panels are
// sent from their first line).
std::set<Pixel> differingPixels(const std::vector<cmdstream::DecodedPanel>& a,
                                const std::vector<cmdstream::DecodedPanel>& b) {
    std::map<uint16_t, std::pair<const cmdstream::DecodedPanel*, const cmdstream::DecodedPanel*>>
        byId;
    for (const auto& panel : a) {
        byId[panel.panelId].first = &panel;
    }
    for (const auto& panel : b) {
        byId[panel.panelId].second = &panel;
    }
    static const std::vector<Bytes> none;
    const Bytes blank(kRawLineWidth, 0);
    std::set<Pixel> pixels;
    for (const auto& [id, pair] : byId) {
        const std::vector<Bytes>& x = pair.first != nullptr ? pair.first->lines : none;
        const std::vector<Bytes>& y = pair.second != nullptr ? pair.second->lines : none;
        for (size_t line = 0; line < std::max(x.size(), y.size()); ++line) {
            const Bytes& u = line < x.size() ? x[line] : blank;
            const Bytes& v = line < y.size() ? y[line] : blank;
            for (size_t column = 0; column < kRawLineWidth; ++column) {
                if (u[column] != v[column]) {
                    pixels.insert({line, column});
                }
            }
        }
    }
    return pixels;
}

// Where the page's top-left pixel lands: the first printed pixel of the first panel of a page
// that prints everywhere.
Pixel pageOrigin(const std::vector<cmdstream::DecodedPanel>& panels) {
    const auto& lines = panels.at(0).lines;
    for (size_t line = 0; line < lines.size(); ++line) {
        for (size_t column = 0; column < lines[line].size(); ++column) {
            if (lines[line][column] != 0) {
                return {line, column};
            }
        }
    }
    ADD_FAILURE() << "nothing printed";
    return {0, 0};
}

using Masked = std::function<bool(unsigned x, unsigned y)>;

std::set<Pixel> maskedPixels(const Pixel& origin, const Masked& masked) {
    std::set<Pixel> pixels;
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            if (masked(x, y)) {
                pixels.insert({origin.first + y, origin.second + x});
            }
        }
    }
    return pixels;
}

Masked rect(unsigned left, unsigned top, unsigned width, unsigned height) {
    return [=](unsigned x, unsigned y) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
}

struct MaskCase {
    const char* name;
    std::vector<Setting> settings;
    Masked masked;
};

// Each case's job against the same page without mask settings: the panel pixels that differ are
// exactly the case's masked pixels, placed where the page's pixels land.
template <size_t N>
void expectExactlyTheMaskedPixelsDiffer(MemoryRaster& raster, const MaskCase (&cases)[N]) {
    const auto plain = panelsWith(raster, {});
    const Pixel origin = pageOrigin(plain);
    for (const MaskCase& c : cases) {
        const std::set<Pixel> expected = maskedPixels(origin, c.masked);
        const std::set<Pixel> differing = differingPixels(plain, panelsWith(raster, c.settings));
        EXPECT_EQ(differing.size(), expected.size()) << c.name;
        EXPECT_TRUE(differing == expected) << c.name;
    }
    clearSettings();
}

// Feature rectangles of a CR80 and a CR79 card, the visual-security corner used below, and the
// JIS stripe, each somewhere else on the page.
std::vector<Setting> featureRows() {
    return {{eCR80MagStripeISOXStart, "30"},  {eCR80MagStripeISOYStart, "5"},
            {eCR80MagStripeISOXLength, "50"}, {eCR80MagStripeISOYLength, "3"},
            {eCR80MagStripeJISXStart, "400"}, {eCR80MagStripeJISYStart, "0"},
            {eCR80MagStripeJISXLength, "70"}, {eCR80MagStripeJISYLength, "3"},
            {eCR79MagStripeISOXStart, "500"}, {eCR79MagStripeISOYStart, "1"},
            {eCR79MagStripeISOXLength, "9"},  {eCR80SignatureXStart, "100"},
            {eCR80SignatureYStart, "2"},      {eCR80SignatureXLength, "60"},
            {eCR80SignatureYLength, "4"},     {eCR80SmartChipXStart, "200"},
            {eCR80SmartChipYStart, "10"},     {eCR80SmartChipXLength, "40"},
            {eCR80SmartChipYLength, "15"},    {eProvletLRLandXStart, "300"},
            {eProvletLRLandYStart, "8"},      {eProvletLRLandXLength, "25"},
            {eProvletLRLandYLength, "12"},    {eShimletLRLandXStart, "1"},
            {eShimletLRLandYStart, "1"},      {eShimletLRLandXLength, "2"},
            {eShimletLRLandYLength, "2"}};
}

std::vector<Setting> with(std::vector<Setting> settings, const std::vector<Setting>& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// The page prints everywhere (colour and overlay); a print-area mask empties exactly its pixels
// in every panel.
TEST(MaskPanels, PrintAreaMasksEmptyExactlyTheirPixels) {
    MemoryRaster raster;
    addFlatPage(raster, 40, 80, 120);
    const std::vector<Setting> cr80 = with(featureRows(), {{ePageSize, "CR80"}});
    const MaskCase cases[] = {
        {"omitMagStripe, ISO",
         with(cr80, {{ePrintAreaFrontOption, "omitMagStripe"}, {eMag1TrackMode, "ISO"}}),
         rect(30, 5, 50, kHeight)},
        {"omitMagStripe, JIS on track 2",
         with(cr80, {{ePrintAreaFrontOption, "omitMagStripe"}, {eMag2TrackMode, "jis"}}),
         rect(400, 0, 70, kHeight)},
        {"omitMagStripe, CR79",
         with(featureRows(), {{ePageSize, "cr79"}, {ePrintAreaFrontOption, "OMITMAGSTRIPE"}}),
         rect(500, 1, 9, kHeight)},
        {"omitSignature", with(cr80, {{ePrintAreaFrontOption, "omitSignature"}}),
         rect(100, 2, 60, kHeight)},
        {"omitSmartChip", with(cr80, {{ePrintAreaFrontOption, "omitSmartChip"}}),
         rect(200, 10, 40, 15)},
        {"visual security over omitSmartChip",
         with(cr80, {{ePrintAreaFrontOption, "omitSmartChip"},
                     {eVisualSecurityType, "Provlet"},
                     {eVisualSecurityOrientation, "Landscape"},
                     {eVisualSecurityArea, "LowerRight"}}),
         rect(300, 8, 25, 12)},
        {"Defined",
         {{ePrintAreaFrontOption, "Defined"},
          {ePrintAreaFrontEnable1, "True"},
          {ePrintAreaFrontXOrigin1, "10"},
          {ePrintAreaFrontYOrigin1, "10"},
          {ePrintAreaFrontXLength1, "100"},
          {ePrintAreaFrontYLength1, "20"}},
         [](unsigned x, unsigned y) { return !rect(10, 10, 100, 20)(x, y); }},
        {"Undefined, two areas",
         {{ePrintAreaFrontOption, "Undefined"},
          {ePrintAreaFrontEnable1, "True"},
          {ePrintAreaFrontXOrigin1, "590"},
          {ePrintAreaFrontYOrigin1, "35"},
          {ePrintAreaFrontXLength1, "100"},
          {ePrintAreaFrontYLength1, "100"},
          {ePrintAreaFrontEnable3, "true"},
          {ePrintAreaFrontXOrigin3, "0"},
          {ePrintAreaFrontYOrigin3, "0"},
          {ePrintAreaFrontXLength3, "3"},
          {ePrintAreaFrontYLength3, "2"},
          {ePrintAreaFrontEnable2, "False"},
          {ePrintAreaFrontXLength2, "600"},
          {ePrintAreaFrontYLength2, "40"}},
         [](unsigned x, unsigned y) {
             return rect(590, 35, 10, 5)(x, y) || rect(0, 0, 3, 2)(x, y);
         }},
        {"FullCard",
         {{ePrintAreaFrontOption, "FullCard"},
          {ePrintAreaFrontEnable1, "True"},
          {ePrintAreaFrontXLength1, "100"},
          {ePrintAreaFrontYLength1, "20"}},
         [](unsigned, unsigned) { return false; }},
        {"omitSignature on a custom page size",
         with(featureRows(), {{ePageSize, "Custom"}, {ePrintAreaFrontOption, "omitSignature"}}),
         [](unsigned, unsigned) { return false; }},
    };
    expectExactlyTheMaskedPixelsDiffer(raster, cases);
}

// A black page has its black extracted onto the resin panel; a K-panel mask keeps exactly its
// pixels out of it (they print in dye instead).
TEST(MaskPanels, KPanelMasksKeepExactlyTheirPixelsOffTheResinPanel) {
    MemoryRaster raster;
    addFlatPage(raster, 0, 0, 0);
    const MaskCase cases[] = {
        {"none", {{eKPanelFrontApply, "None"}}, [](unsigned, unsigned) { return true; }},
        {"Undefined area",
         {{eKPanelFrontApply, "Undefined"},
          {eKPanelFrontEnable2, "True"},
          {eKPanelFrontXOrigin2, "50"},
          {eKPanelFrontYOrigin2, "4"},
          {eKPanelFrontXLength2, "30"},
          {eKPanelFrontYLength2, "6"}},
         rect(50, 4, 30, 6)},
        {"none on the back only",
         {{eKPanelBackApply, "none"}},
         [](unsigned, unsigned) { return false; }},
    };
    expectExactlyTheMaskedPixelsDiffer(raster, cases);
}

} // namespace
