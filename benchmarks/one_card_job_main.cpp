// SPDX-License-Identifier: Apache-2.0
// one-card-job: prints one job through the flat API in a fresh process, as the filter does for
// a CUPS job, and reports the CPU time and page faults of each card, so that the first card of
// a process can be compared with the later ones.
//   one-card-job DPI single|duplex plain|encrypted CARDS STREAM-FILE
// Writes the command stream to STREAM-FILE, and to standard output a line for making the pages
// (not the driver's work), one for opening the job, one per card, one for closing it and one
// for the whole job from opening to closing.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "BenchmarkJob.h"

using namespace benchjob;

namespace {

struct Usage {
    double cpuMs;
    long minorFaults;
};

Usage now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, usage.ru_minflt};
}

void report(const char* what, const Usage& from, const Usage& to) {
    std::printf("%-10s cpu_ms %8.2f  minor_faults %6ld\n", what, to.cpuMs - from.cpuMs,
                to.minorFaults - from.minorFaults);
}

int usage() {
    std::fprintf(stderr,
                 "usage: one-card-job DPI single|duplex plain|encrypted CARDS STREAM-FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        return usage();
    }
    JobShape shape{static_cast<unsigned>(std::atoi(argv[1])), std::strcmp(argv[2], "duplex") == 0,
                   std::strcmp(argv[3], "encrypted") == 0};
    const int cards = std::atoi(argv[4]);
    if ((shape.resolution != 300 && shape.resolution != 600) || cards < 0) {
        return usage();
    }
    // Made before the clock starts and reported apart: the filter gets its lines from CUPS.
    const Usage beforePages = now();
    const std::vector<Page> pages = {pageLines(shape.resolution, 1),
                                     pageLines(shape.resolution, 2)};
    std::vector<unsigned char> scratch;
    scratch.reserve(pages[0][0].size());
    const std::string models = modelsText();
    FILE* out = std::fopen(argv[5], "wb");
    if (out == nullptr) {
        std::perror(argv[5]);
        return 1;
    }
    // The core's log lines would cost their own time on a terminal.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) {
        return 1;
    }

    const Usage start = now();
    report("pages", beforePages, start);
    InternalApiHandle* handle = openJob(models, shape);
    check(RdfStartDocument(handle, out), "RdfStartDocument");
    Usage cardStart = now();
    report("open", start, cardStart);
    const int sidesPerCard = shape.duplex ? 2 : 1;
    for (int card = 0; card < cards; ++card) {
        for (int side = 0; side < sidesPerCard; ++side) {
            printSide(handle, shape, pages[static_cast<size_t>(card * sidesPerCard + side) % 2],
                      scratch);
        }
        const Usage cardEnd = now();
        const std::string name = "card " + std::to_string(card + 1);
        report(name.c_str(), cardStart, cardEnd);
        cardStart = cardEnd;
    }
    check(RdfEndDocument(handle), "RdfEndDocument");
    check(RdfDestroyHandle(handle), "RdfDestroyHandle");
    std::fclose(out);
    report("close", cardStart, now());
    report("job", start, now());
    return 0;
}
