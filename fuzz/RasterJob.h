// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <cstddef>
#include <cstdint>

#include "Rdf.h"

// A raster stream held in memory, read through the CUPS raster library as the filter reads
// standard input.
class RasterInMemory {
public:
    RasterInMemory(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    ~RasterInMemory();
    RasterInMemory(const RasterInMemory&) = delete;
    RasterInMemory& operator=(const RasterInMemory&) = delete;

    // The reader, at the start of the stream; null when the stream has no raster sync word.
    cups_raster_t* open();

private:
    static ssize_t read(void* context, unsigned char* buffer, size_t length);

    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
    cups_raster_t* mRaster = nullptr;
};

// The pages of the raster, at most mostPages, through the filter's own page loop as a two-sided
// job; the document is started before and ended after.
void runRasterJob(InternalApiHandle* handle, cups_raster_t* raster, int mostPages);

// The core of the sample direct-to-card model, two-sided, without the thermal corrections: these
// run over the whole card whatever the raster holds and the model targets reach them, while a
// side without them takes a fraction of the time. Null when the core cannot be made.
InternalApiHandle* createTwoSidedCore();
