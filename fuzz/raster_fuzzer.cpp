// SPDX-License-Identifier: Apache-2.0
// The CUPS raster stream as the filter reads it from standard input: page headers through the
// page check, the pages it accepts through the front end's page steps (tracks, masks, colour
// lines, resin-scramble passes) into the driver core, two-sided, so that sides alternate.
// Input: the raster stream.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PropertyTable.h"
#include "RasterJob.h"

namespace {

// Every page is a card side, and a side takes a while: a few are enough to reach every step.
constexpr int MOST_PAGES = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Front-end settings that ask for every kind of line.
    setPropertyValue(eMagTrack1, "%25CARDWEAVE%3F");
    setPropertyValue(eMagTrack3, "123");
    setPropertyValue(ePrintAreaFrontEnable1, "True");
    setPropertyValue(ePrintAreaBackEnable1, "True");
    setPropertyValue(eKPanelFrontApply, "None");
    setPropertyValue(eKPanelBackApply, "None");
    setPropertyValue(eResinScramble, "True");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RasterInMemory stream(data, size);
    cups_raster_t* raster = stream.open();
    if (raster == nullptr) {
        return 0;
    }
    InternalApiHandle* handle = createTwoSidedCore();
    if (handle == nullptr) {
        std::abort();
    }
    runRasterJob(handle, raster, MOST_PAGES);
    RdfDestroyHandle(handle);
    return 0;
}
