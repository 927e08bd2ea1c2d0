// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <vector>

#include "Panel.h"

namespace {

// A CR80 side at 300 dpi: 1011 lines of a 648-pixel print head.
const int kLines = 1011;
const int kWidth = 648;

void BM_PanelSetPixelWholeSide(benchmark::State& state) {
    Panel panel(kLines, kWidth, 0, 0, false);
    for (auto _ : state) {
        for (int line = 0; line < kLines; ++line) {
            for (int column = 0; column < kWidth; ++column) {
                // Each value is line + column cut to a byte.
                panel.setPixel(line, column, static_cast<unsigned char>(line + column));
            }
        }
        // Clobbering memory keeps the stores from being dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines * kWidth);
}
BENCHMARK(BM_PanelSetPixelWholeSide);

void BM_PanelReadLines(benchmark::State& state) {
    Panel panel(kLines, kWidth, 0, 0, false);
    // Marking a pixel on the first and the last line before updating puts the whole side between
    // the first and last data lines.
    panel.setPixel(0, 0, 1);
    panel.setPixel(kLines - 1, 0, 1);
    panel.updateIdxFirstAndLastDataLine();
    std::vector<unsigned char> buffer(kWidth);
    for (auto _ : state) {
        panel.rewindPanel(0);
        bool done = false;
        // The comma operator calls getNextLine first and then tests done, so the loop stops once a
        // read sets it.
        while (panel.getNextLine(buffer.data(), kWidth, &done), !done) {
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Items are lines read.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PanelReadLines);

} // namespace
