// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <boost/shared_ptr.hpp>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CardSide.h"
#include "ColorCorrection.h"
#include "PanelSet.h"
#include "PrintLine.h"
#include "Prop.h"
#include "PropertiesSetup.h"
#include "Ribbon.h"
#include "Sharpness.h"

// One CR80 card side of the sample direct-to-card printer on a YMCKO ribbon, from colour lines
// to separated panels: colour correction, sharpening and separation of every image row.

namespace {

std::string sampleModels() {
    std::ifstream in(RDF_DATA_DIR "/printer-models.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename T>
void setValue(PropertiesSetup& setup, EnumCategory::Category category,
              EnumProperty::Property property, const T& value) {
    Prop prop(category, property);
    prop.setValue(value);
    setup.setProperty(prop);
}

boost::shared_ptr<Properties> sideSnapshot(unsigned dpi) {
    static const std::string xml = sampleModels();
    PropertiesSetup setup("Ostravine CP40", xml);
    setValue(setup, EnumCategory::DeviceOptions, EnumProperty::RibbonType, std::string("YMCKO"));
    setValue(setup, EnumCategory::Card, EnumProperty::Size, std::string("CR80"));
    setValue(setup, EnumCategory::Hidden, EnumProperty::ResolutionX, dpi);
    setValue(setup, EnumCategory::Hidden, EnumProperty::ResolutionY, dpi);
    setValue(setup, EnumCategory::ImageColor, EnumProperty::Sharpness, 50);
    return setup.createProperties();
}

// A colour raster of the page's width: gradients with a black band, so that every routine
// branch (black extraction, colour, white) is taken.
std::vector<unsigned char> makeImage(int width, int rows) {
    std::vector<unsigned char> image(std::size_t(width) * rows * 4);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &image[(std::size_t(y) * width + x) * 4];
            const bool band = (y / 64) % 4 == 3;
            px[0] = band ? 0 : static_cast<unsigned char>(x * 255 / width);
            px[1] = band ? 0 : static_cast<unsigned char>(y * 255 / rows);
            px[2] = band ? 0 : static_cast<unsigned char>((x + y) & 0xFF);
            px[3] = 0;
        }
    }
    return image;
}

struct Side {
    PanelSet panels;
    ColorCorrection color;
    Sharpness sharpness;
    void start(const boost::shared_ptr<Properties>& props) {
        panels.initialize(props, false);
        color.initialize(props);
        sharpness.initialize(props);
    }
};

void runSide(benchmark::State& state, bool includeStart) {
    const unsigned dpi = unsigned(state.range(0));
    boost::shared_ptr<Properties> props = sideSnapshot(dpi);
    Side side;
    side.start(props);
    const int width = side.panels.getPageRect().right - side.panels.getPageRect().left;
    const int rows = side.panels.getImageRect().bottom - side.panels.getImageRect().top;
    const std::vector<unsigned char> image = makeImage(width, rows);
    std::vector<unsigned char> work(image.size());

    for (auto _ : state) {
        if (includeStart) {
            side.start(props);
        } else {
            state.PauseTiming();
            side.start(props);
            state.ResumeTiming();
        }
        // The pipeline rewrites the caller's pixels, as the front end's rows are.
        std::memcpy(work.data(), image.data(), image.size());
        PrintLine line{};
        line.iLineCount = 1;
        line.iWidth = width;
        line.iBpp = 32;
        line.iImageType = IMAGE_TYPE_COLOR;
        for (int y = 0; y < rows; ++y) {
            line.pData = work.data() + std::size_t(y) * width * 4;
            side.color.transformLine(&line);
            side.sharpness.apply(&line);
            side.panels.appendLine(&line);
        }
        benchmark::DoNotOptimize(side.panels.getPanel(0));
    }
    state.counters["rows"] = rows;
    state.counters["width"] = width;
    state.SetItemsProcessed(state.iterations() * int64_t(rows) * width);
}

void BM_CardSideColourToPanels(benchmark::State& state) {
    runSide(state, false);
}

void BM_CardSideWithStart(benchmark::State& state) {
    runSide(state, true);
}

// The whole side as the job engine runs it, card after card: start, colour lines, end of page
// (overlay fill, linearisation, wrinkle compensation and heat history, as the sample model has
// them on), and the finished side moved into a ribbon. With `endOfPageOnly`, only the end of the
// page and the ribbon are timed.
void runSideToRibbon(benchmark::State& state, bool endOfPageOnly) {
    const unsigned dpi = unsigned(state.range(0));
    boost::shared_ptr<Properties> props = sideSnapshot(dpi);
    CardSide side;
    Ribbon ribbon;
    side.startCardSide(props, false);
    const RdfRect page = side.getPanelSet()->getPageRect();
    const RdfRect area = side.getPanelSet()->getImageRect();
    const int width = page.right - page.left;
    const int rows = area.bottom - area.top;
    const std::vector<unsigned char> image = makeImage(width, rows);
    std::vector<unsigned char> work(image.size());

    for (auto _ : state) {
        if (endOfPageOnly) {
            state.PauseTiming();
        }
        side.startCardSide(props, false);
        std::memcpy(work.data(), image.data(), image.size());
        PrintLine line{};
        line.iLineCount = 1;
        line.iWidth = width;
        line.iBpp = 32;
        line.iImageType = IMAGE_TYPE_COLOR;
        for (int y = 0; y < rows; ++y) {
            line.pData = work.data() + std::size_t(y) * width * 4;
            side.writePrintLine(&line);
        }
        if (endOfPageOnly) {
            state.ResumeTiming();
        }
        side.finalizeProcessing();
        ribbon.startRibbon(props);
        ribbon.addCardSide(&side);
        benchmark::DoNotOptimize(ribbon.getPanelCount());
    }
    state.counters["rows"] = rows;
    state.counters["width"] = width;
    state.SetItemsProcessed(state.iterations() * int64_t(rows) * width);
}

void BM_CardSideToRibbon(benchmark::State& state) {
    runSideToRibbon(state, false);
}

void BM_CardSideEndOfPage(benchmark::State& state) {
    runSideToRibbon(state, true);
}

} // namespace

BENCHMARK(BM_CardSideToRibbon)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardSideEndOfPage)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardSideColourToPanels)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardSideWithStart)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
