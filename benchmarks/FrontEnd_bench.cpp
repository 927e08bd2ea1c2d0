// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ColorLines.h"
#include "ColorTransform.h"
#include "MaskLines.h"
#include "MemoryRaster.h"
#include "PageSink.h"
#include "PrintLineBuffer.h"
#include "RandomSource.h"
#include "ResinScramble.h"

// The front end's work on one CR80 card side at 300 dpi (638 × 1011 pixels), from raster rows in
// memory to print lines handed on, without the driver core: the lines go to a sink that only
// looks at them.

namespace {

// These are the card side at 300 dpi in pixels; every raster, header and line buffer below takes
// its size from them.
constexpr unsigned kWidth = 638;
constexpr unsigned kHeight = 1011;

class DiscardingSink : public PageSink {
public:
    // Reading the first byte and clobbering memory keeps the compiler from dropping the work that
    // built the line; returning 0 for every line lets sending go on to the end of the page.
    int writePrintLine(PrintLine* line) override {
        benchmark::DoNotOptimize(line->pData[0]);
        benchmark::ClobberMemory();
        return 0;
    }
    // Magnetic tracks are ignored and reported as written.
    int writeMagneticTrack(const char*, int) override { return 0; }
};

// A photo-like page: gradients in every channel.
MemoryRaster& cardPage() {
    // The raster is built once, on the first call while its bytes are empty; every later benchmark
    // reuses the same page.
    static MemoryRaster raster;
    if (raster.bytes().empty()) {
        std::vector<uint8_t> rows;
        rows.reserve(size_t(kWidth) * kHeight * 3);
        for (unsigned y = 0; y < kHeight; ++y) {
            for (unsigned x = 0; x < kWidth; ++x) {
                // Each pixel is three bytes: red rises across the row, green down the page and
                // blue is x XOR y cut to a byte, so x = 319 gives red 319 * 255 / 638 = 127.
                rows.insert(rows.end(), {uint8_t(x * 255 / kWidth), uint8_t(y * 255 / kHeight),
                                         uint8_t(x ^ y)});
            }
        }
        raster.addPage(MemoryRaster::rgbHeader(kWidth, kHeight), rows);
    }
    return raster;
}

// The page's colour lines on side 0 (as it comes) or side 1 (turned, as every back side is by
// default).
void colorLines(benchmark::State& state, const ColorTransform& color, int side = 0) {
    MemoryRaster& raster = cardPage();
    DiscardingSink sink;
    int exitCode = 0;
    // The line buffer and the row are made once, outside the timed loop, and reused by every
    // iteration.
    auto buffer = PrintLineBuffer::create(kWidth);
    std::vector<unsigned char> row(kWidth * 3);
    for (auto _ : state) {
        cups_page_header2_t header;
        FilterJob job;
        job.sink = &sink;
        // Reopening at the first page on each iteration lets sendColorLines read the whole page
        // again; the job is rebuilt each time around the new raster handle.
        job.raster = raster.openAtFirstPage(header);
        job.color = &color;
        // The exit code is shared by all iterations and not checked here.
        job.exitCode = &exitCode;
        benchmark::DoNotOptimize(
            sendColorLines(job, header, row.data(), *buffer, side, RotationSettings()));
    }
}

void BM_ColorLinesWithoutMatching(benchmark::State& state) {
    colorLines(state, ColorTransform());
}
BENCHMARK(BM_ColorLinesWithoutMatching)->Unit(benchmark::kMillisecond);

void BM_ColorLinesWithMatching(benchmark::State& state) {
    ColorSettings settings;
    settings.systemMatching = true;
    settings.sourceProfile = RDF_DATA_DIR "/profiles/sRGB.icc";
    settings.printerProfile = RDF_DATA_DIR "/profiles/Ostravine-CP40.icc";
    const ColorTransform color = ColorTransform::create(settings);
    // Without readable profiles, matching would not run, so the benchmark stops with an error.
    if (!color.active()) {
        state.SkipWithError("the shipped profiles cannot be read");
        return;
    }
    colorLines(state, color);
}
BENCHMARK(BM_ColorLinesWithMatching)->Unit(benchmark::kMillisecond);

void BM_ColorLinesTurned(benchmark::State& state) {
    colorLines(state, ColorTransform(), 1);
}
BENCHMARK(BM_ColorLinesTurned)->Unit(benchmark::kMillisecond);

void mask(benchmark::State& state, const MaskSettings& settings) {
    DiscardingSink sink;
    int exitCode = 0;
    FilterJob job;
    job.sink = &sink;
    job.exitCode = &exitCode;
    // The mask is made from the header alone, with no raster.
    const cups_page_header2_t header = MemoryRaster::rgbHeader(kWidth, kHeight);
    auto buffer = PrintLineBuffer::create(kWidth);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sendMaskData(job, header, *buffer, settings));
    }
}

// Area i gets origin and lengths 37 + 101i, 13 + 190i, 90 + 7i and 400, so i = 4 gives 441, 773,
// 118 and 400; only the first `areas` entries are enabled, and 0 enables none.
MaskSettings maskWithAreas(MaskSettings::Mode mode, int areas) {
    MaskSettings settings;
    settings.send = true;
    settings.imageType = IMAGE_TYPE_PRINT_AREA_MASK;
    settings.mode = mode;
    for (int i = 0; i < areas; ++i) {
        settings.enabled[size_t(i)] = true;
        settings.areas[size_t(i)] =
            MaskArea::fromOriginAndLength(37 + 101 * i, 13 + 190 * i, 90 + 7 * i, 400);
    }
    return settings;
}

// A stripe left free: one area the height of the card.
void BM_MaskOneArea(benchmark::State& state) {
    mask(state, maskWithAreas(MaskSettings::Mode::AreasSet, 1));
}
BENCHMARK(BM_MaskOneArea)->Unit(benchmark::kMillisecond);

void BM_MaskOutsideFiveAreas(benchmark::State& state) {
    mask(state, maskWithAreas(MaskSettings::Mode::OutsideSet, 5));
}
BENCHMARK(BM_MaskOutsideFiveAreas)->Unit(benchmark::kMillisecond);

void BM_MaskKPanelNone(benchmark::State& state) {
    mask(state, maskWithAreas(MaskSettings::Mode::AllSet, 0));
}
BENCHMARK(BM_MaskKPanelNone)->Unit(benchmark::kMillisecond);

void BM_ScramblePass(benchmark::State& state) {
    DiscardingSink sink;
    // The random source makes the scramble data differ between iterations.
    SystemRandomSource random;
    int exitCode = 0;
    FilterJob job;
    job.sink = &sink;
    job.random = &random;
    job.exitCode = &exitCode;
    const cups_page_header2_t header = MemoryRaster::rgbHeader(kWidth, kHeight);
    auto buffer = PrintLineBuffer::create(kWidth);
    // The argument chooses pass 0 or pass 1.
    const int pass = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sendScramblePass(job, header, *buffer, pass));
    }
}
BENCHMARK(BM_ScramblePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
