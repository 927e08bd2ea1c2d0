// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <cstdint>
#include <vector>

// A CUPS raster stream in memory, written and read through the CUPS raster library, so that the
// front end reads pages exactly as it reads them from standard input.
class MemoryRaster {
public:
    // `mode` is how the pages are written: plain (CUPS_RASTER_WRITE) or compressed
    // (CUPS_RASTER_WRITE_COMPRESSED, as CUPS's own filters write them).
    explicit MemoryRaster(cups_mode_t mode = CUPS_RASTER_WRITE) : mMode(mode) {}
    ~MemoryRaster();
    MemoryRaster(const MemoryRaster&) = delete;
    MemoryRaster& operator=(const MemoryRaster&) = delete;

    // The header of an RGB page of 8 bits per colour.
    static cups_page_header2_t rgbHeader(unsigned width, unsigned height,
                                         unsigned resolution = 300);

    // Appends a page: its header and `rows` (whole rows of cupsBytesPerLine bytes, possibly
    // fewer than cupsHeight; such a page must be the last).
    void addPage(const cups_page_header2_t& header, const std::vector<uint8_t>& rows);

    // A raster handle reading the stream from its start (closed with this object), or null.
    cups_raster_t* open();

    // Opens the stream and reads the first page header into `header`.
    cups_raster_t* openAtFirstPage(cups_page_header2_t& header);

    const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
    static ssize_t writeBytes(void* context, unsigned char* buffer, size_t length);
    static ssize_t readBytes(void* context, unsigned char* buffer, size_t length);
    void closeReader();

    cups_mode_t mMode;
    std::vector<uint8_t> mBytes;
    cups_raster_t* mWriter = nullptr;
    cups_raster_t* mReader = nullptr;
    size_t mReadAt = 0;
};
