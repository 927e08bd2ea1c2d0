// SPDX-License-Identifier: Apache-2.0
// Whole jobs through the flat API, from ready RGB lines to the command stream in memory:
// ten single-sided 300-dpi YMCKO cards, and ten duplex 600-dpi cards, every correction on,
// without and with job encryption. Reports the time per card.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Rdf.h"

namespace {

const char kModel[] = "Ostravine CP40";
constexpr int kCards = 10;

std::string modelsText() {
    std::ifstream in(std::string(RDF_DATA_DIR) + "/printer-models.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct JobShape {
    unsigned resolution;
    bool duplex;
    bool encrypted;
};

// A page of RGB lines filling the image area: photo-like gradients with flat areas and text-like
// edges.
std::vector<std::vector<unsigned char>> pageLines(unsigned resolution, int seed) {
    // The image area of a CR80 card of the sample model.
    const int width = resolution == 600 ? 1252 : 626;
    const int lines = resolution == 600 ? 1998 : 999;
    std::vector<std::vector<unsigned char>> page(static_cast<size_t>(lines));
    for (int y = 0; y < lines; ++y) {
        std::vector<unsigned char>& line = page[static_cast<size_t>(y)];
        line.resize(static_cast<size_t>(width) * 4);
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &line[static_cast<size_t>(x) * 4];
            const bool flat = (y / 64 + x / 64) % 4 == 0;
            p[0] = flat ? 255 : static_cast<unsigned char>((x + seed * 17) & 0xFF);
            p[1] = flat ? 255 : static_cast<unsigned char>((y + x / 3) & 0xFF);
            p[2] = flat ? 255 : static_cast<unsigned char>(((x ^ y) + seed) & 0xFF);
            p[3] = 0;
        }
    }
    return page;
}

void set(InternalApiHandle* handle, const char* category, const char* property, const char* value) {
    if (RdfSetPropertyValue(handle, category, property, value) != 0) {
        std::printf("setting %s/%s refused\n", category, property);
        std::fflush(stdout);
        std::abort();
    }
}

void check(int result, const char* what) {
    if (result != 0) {
        std::printf("%s failed: %x\n", what, static_cast<unsigned>(result));
        std::fflush(stdout);
        std::abort();
    }
}

// The job's stream in memory, in a buffer kept from job to job: a growing memory stream would
// time its own reallocation and first touch of fresh pages (about a tenth of a 600-dpi job),
// which is no work of the driver's.
struct Sink {
    std::vector<unsigned char> bytes;
    size_t used = 0;
};

ssize_t appendToSink(void* cookie, const char* data, size_t size) {
    auto* sink = static_cast<Sink*>(cookie);
    if (sink->used + size > sink->bytes.size()) {
        sink->bytes.resize(std::max(2 * sink->bytes.size(), sink->used + size));
    }
    std::memcpy(sink->bytes.data() + sink->used, data, size);
    sink->used += size;
    return static_cast<ssize_t>(size);
}

FILE* openSink(Sink& sink) {
    sink.used = 0;
    cookie_io_functions_t functions = {};
    functions.write = appendToSink;
    return fopencookie(&sink, "w", functions);
}

void runJob(const std::string& models, const JobShape& shape,
            const std::vector<std::vector<std::vector<unsigned char>>>& pages,
            std::vector<unsigned char>& scratch, Sink& sink, size_t* streamSize) {
    FILE* out = openSink(sink);
    InternalApiHandle* handle = nullptr;
    check(RdfCreateHandle(&handle, models.c_str(), kModel), "RdfCreateHandle");
    set(handle, "ImageColor", "Sharpness", "2");
    set(handle, "ImageColor", "Contrast", "5");
    set(handle, "ImageColor", "Gamma", "3");
    set(handle, "DeviceOptions", "EncryptJobData", shape.encrypted ? "true" : "false");
    set(handle, "DeviceOptions", "DualSided", shape.duplex ? "true" : "false");
    const std::string resolution = std::to_string(shape.resolution);
    check(RdfStartDocument(handle, out), "RdfStartDocument");
    const int sides = kCards * (shape.duplex ? 2 : 1);
    for (int side = 0; side < sides; ++side) {
        set(handle, "Hidden", "ResolutionX", resolution.c_str());
        set(handle, "Hidden", "ResolutionY", resolution.c_str());
        check(RdfStartPage(handle, nullptr), "RdfStartPage");
        for (const auto& source : pages[static_cast<size_t>(side) % pages.size()]) {
            // Colour lines are corrected in place, so each write gets a fresh copy.
            scratch.assign(source.begin(), source.end());
            PrintLine line = {1,
                              static_cast<int32_t>(source.size() / 4),
                              0,
                              0,
                              32,
                              IMAGE_TYPE_COLOR,
                              scratch.data()};
            check(RdfWritePrintLine(handle, &line), "RdfWritePrintLine");
        }
        const int ended = RdfEndPage(handle);
        check(ended, "RdfEndPage");
    }
    check(RdfEndDocument(handle), "RdfEndDocument");
    check(RdfDestroyHandle(handle), "RdfDestroyHandle");
    std::fclose(out);
    *streamSize = sink.used;
}

void BM_Job(benchmark::State& state, JobShape shape) {
    static const std::string models = modelsText();
    std::vector<std::vector<std::vector<unsigned char>>> pages = {pageLines(shape.resolution, 1),
                                                                  pageLines(shape.resolution, 2)};
    std::vector<unsigned char> scratch;
    // The "RdfEndPage ExitCode" lines and the core's log lines go to standard error.
    FILE* quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;
    size_t streamSize = 0;
    Sink sink;
    // One untimed job first, so that the sink holds a whole job's stream from the start.
    runJob(models, shape, pages, scratch, sink, &streamSize);
    // Timed here rather than through an inverted rate counter, which the library prints as
    // seconds: the figure is a plain number of milliseconds.
    std::chrono::duration<double, std::milli> elapsed(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runJob(models, shape, pages, scratch, sink, &streamSize);
        elapsed += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(streamSize);
    }
    state.counters["ms_per_card"] =
        elapsed.count() / (static_cast<double>(state.iterations()) * kCards);
    state.counters["stream_bytes"] = static_cast<double>(streamSize);
}

} // namespace

BENCHMARK_CAPTURE(BM_Job, single_300dpi_YMCKO, JobShape{300, false, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, single_300dpi_YMCKO_encrypted, JobShape{300, false, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, duplex_600dpi, JobShape{600, true, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Job, duplex_600dpi_encrypted, JobShape{600, true, true})
    ->Unit(benchmark::kMillisecond);
