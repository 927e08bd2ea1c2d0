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
#include <string>
#include <vector>

#include "BenchmarkJob.h"

namespace {

using namespace benchjob;

constexpr int kCards = 10;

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

void runJob(const std::string& models, const JobShape& shape, const std::vector<Page>& pages,
            std::vector<unsigned char>& scratch, Sink& sink, size_t* streamSize) {
    FILE* out = openSink(sink);
    InternalApiHandle* handle = openJob(models, shape);
    check(RdfStartDocument(handle, out), "RdfStartDocument");
    const int sides = kCards * (shape.duplex ? 2 : 1);
    for (int side = 0; side < sides; ++side) {
        printSide(handle, shape, pages[static_cast<size_t>(side) % pages.size()], scratch);
    }
    check(RdfEndDocument(handle), "RdfEndDocument");
    check(RdfDestroyHandle(handle), "RdfDestroyHandle");
    std::fclose(out);
    *streamSize = sink.used;
}

void BM_Job(benchmark::State& state, JobShape shape) {
    static const std::string models = modelsText();
    std::vector<Page> pages = {pageLines(shape.resolution, 1), pageLines(shape.resolution, 2)};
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
