// SPDX-License-Identifier: Apache-2.0
#include "RasterJob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CardSides.h"
#include "FilterJob.h"
#include "FuzzInput.h"
#include "PageSink.h"
#include "RandomSource.h"
#include "RasterPages.h"

namespace {

// Scramble patterns that repeat from input to input, so that a finding can be replayed.
class CountingRandomSource : public RandomSource {
public:
    // Byte k is k * 151 modulo 256, giving 0, 151, 46 and so on. Each new source starts again at
    // 0, so each runRasterJob gets the same sequence.
    unsigned char nextByte() override { return static_cast<unsigned char>(mNext++ * 151u); }

private:
    unsigned mNext = 0;
};

FILE* discardStream() {
    static FILE* stream = std::fopen("/dev/null", "wb");
    return stream;
}

} // namespace

// Closes the reader only if open() made one; the bytes themselves belong to the caller.
RasterInMemory::~RasterInMemory() {
    if (mRaster != nullptr) {
        cupsRasterClose(mRaster);
    }
}

cups_raster_t* RasterInMemory::open() {
    mRaster = cupsRasterOpenIO(read, this, CUPS_RASTER_READ);
    return mRaster;
}

// Hands out at most what is left. With 10 bytes and mAt at 8, a 4096-byte request gets 2 bytes,
// and every later call gets 0.
ssize_t RasterInMemory::read(void* context, unsigned char* buffer, size_t length) {
    RasterInMemory& self = *static_cast<RasterInMemory*>(context);
    const size_t n = std::min(length, self.mSize - self.mAt);
    std::memcpy(buffer, self.mData + self.mAt, n);
    self.mAt += n;
    return static_cast<ssize_t>(n);
}

void runRasterJob(InternalApiHandle* handle, cups_raster_t* raster, int mostPages) {
    RdfStartDocument(handle, discardStream());
    RdfPageSink sink(handle);
    CountingRandomSource random;
    int exitCode = 0;
    FilterJob job;
    job.sink = &sink;
    job.raster = raster;
    job.random = &random;
    job.printerName = "fuzz";
    job.exitCode = &exitCode;
    // Two-sided, so the pages alternate front and back.
    CardSides sides(true, false, false);
    // At most mostPages pages are passed to the filter's page loop.
    printRasterPages(job, handle, sides, nullptr, mostPages);
    RdfEndDocument(handle);
}

InternalApiHandle* createTwoSidedCore() {
    // Read from disk once per process and kept for every later handle.
    static const std::string models = dataFileText("printer-models.xml");
    InternalApiHandle* handle = nullptr;
    // Any nonzero result from the create call gives null to the caller.
    if (RdfCreateHandle(&handle, models.c_str(), "Ostravine CP40") != 0) {
        return nullptr;
    }
    // These settings go in before the document starts, which runRasterJob does.
    RdfSetPropertyValue(handle, "DeviceOptions", "DualSided", "true");
    RdfSetPropertyValue(handle, "Hidden", "ThermalHistorySupport", "false");
    RdfSetPropertyValue(handle, "WrinkleCompensation", "WrinkleCompSupport", "false");
    return handle;
}
