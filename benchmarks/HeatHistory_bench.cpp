// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "HeatHistory.h"
#include "HeatHistoryParameters.h"
#include "SnapshotBuilder.h"

// One panel of a CR80 side through each heat-history pass: 768 x 1011 pixels at 300 dpi,
// 1536 x 2022 at 600 dpi.
namespace {

void runPass(benchmark::State& state, bool resin) {
    // A scale of 1 gives the 300-dpi panel and 2 doubles both sides for 600 dpi; the version goes
    // into the snapshot as the thermal history version.
    const int scale = static_cast<int>(state.range(0));
    const int version = static_cast<int>(state.range(1));
    const int width = 768 * scale;
    const int lines = 1011 * scale;
    SnapshotBuilder builder;
    builder.set(EnumCategory::Hidden, EnumProperty::ThermalHistoryVersion,
                static_cast<unsigned>(version));
    addHeatHistoryParameters(builder, EnumCategory::HeatHistoryStandard,
                             HeatHistoryParameters::sample());
    HeatHistory history(builder.build(), width);
    // A fixed seed gives the same source pixels on every run.
    std::mt19937 rng(1);
    std::vector<uint8_t> source(static_cast<std::size_t>(width) * lines);
    for (auto& px : source) {
        // Resin pixels are 255 when the two low bits of a draw are zero, about a quarter of them,
        // and 0 otherwise; dye-sub pixels take any byte.
        px = static_cast<uint8_t>(resin ? ((rng() & 3) == 0 ? 255 : 0) : rng() & 255);
    }
    // The copy is made once, and each pass rewrites it in place, so every iteration after the
    // first works on the output of the one before.
    std::vector<uint8_t> pixels = source;
    for (auto _ : state) {
        if (resin) {
            history.applyResinHeatHistory(pixels.data(), width, 0, lines - 1, 0);
        } else {
            history.applyDyeSubHeatHistory(pixels.data(), width, 0, lines - 1, 0);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // Items are pixels, width times lines.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(width) * lines);
}

void BM_HeatHistoryDyeSubPanel(benchmark::State& state) {
    runPass(state, false);
}
void BM_HeatHistoryResinPanel(benchmark::State& state) {
    runPass(state, true);
}

} // namespace

// The product of the two lists registers four runs: each resolution with each version.
BENCHMARK(BM_HeatHistoryDyeSubPanel)
    ->ArgsProduct({{1, 2}, {1, 2}})
    ->ArgNames({"x300dpi", "version"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeatHistoryResinPanel)
    ->ArgsProduct({{1, 2}, {1, 2}})
    ->ArgNames({"x300dpi", "version"})
    ->Unit(benchmark::kMillisecond);
