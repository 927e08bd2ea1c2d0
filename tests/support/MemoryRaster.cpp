// SPDX-License-Identifier: Apache-2.0
#include "MemoryRaster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Keeps a raster stream in mBytes. The writer is opened lazily by the first addPage and appends
// through writeBytes. open() starts a fresh reader at byte 0 that pulls through readBytes. Pages
// should be added before reading, since the reader consumes only the bytes present.
MemoryRaster::~MemoryRaster() {
    closeReader();
    if (mWriter != nullptr) {
        cupsRasterClose(mWriter);
    }
}

cups_page_header2_t MemoryRaster::rgbHeader(unsigned width, unsigned height, unsigned resolution) {
    cups_page_header2_t header;
    // Zeroing leaves every field that is not set below at 0.
    std::memset(&header, 0, sizeof(header));
    header.cupsWidth = width;
    header.cupsHeight = height;
    header.cupsBitsPerColor = 8;
    header.cupsBitsPerPixel = 24;
    // Three bytes per pixel: a width of 100 gives 300 bytes per line.
    header.cupsBytesPerLine = width * 3;
    header.cupsColorSpace = CUPS_CSPACE_RGB;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.HWResolution[0] = resolution;
    header.HWResolution[1] = resolution;
    header.NumCopies = 1;
    return header;
}

void MemoryRaster::addPage(const cups_page_header2_t& header, const std::vector<uint8_t>& rows) {
    if (mWriter == nullptr) {
        mWriter = cupsRasterOpenIO(writeBytes, this, mMode);
    }
    // The copy is needed because cupsRasterWriteHeader2 takes a non-const header.
    cups_page_header2_t copy = header;
    if (mWriter == nullptr || !cupsRasterWriteHeader2(mWriter, &copy)) {
        throw std::runtime_error("raster header not written");
    }
    // An empty rows vector writes only the header.
    if (!rows.empty() && cupsRasterWritePixels(mWriter, const_cast<uint8_t*>(rows.data()),
                                               static_cast<unsigned>(rows.size())) == 0) {
        throw std::runtime_error("raster rows not written");
    }
}

cups_raster_t* MemoryRaster::open() {
    // Only one reader is open at a time, and each restarts from byte 0.
    closeReader();
    mReadAt = 0;
    mReader = cupsRasterOpenIO(readBytes, this, CUPS_RASTER_READ);
    return mReader;
}

cups_raster_t* MemoryRaster::openAtFirstPage(cups_page_header2_t& header) {
    cups_raster_t* raster = open();
    if (raster == nullptr || !cupsRasterReadHeader2(raster, &header)) {
        throw std::runtime_error("raster page header not read");
    }
    return raster;
}

void MemoryRaster::closeReader() {
    if (mReader != nullptr) {
        cupsRasterClose(mReader);
        mReader = nullptr;
    }
}

ssize_t MemoryRaster::writeBytes(void* context, unsigned char* buffer, size_t length) {
    auto* self = static_cast<MemoryRaster*>(context);
    self->mBytes.insert(self->mBytes.end(), buffer, buffer + length);
    // Always reports the whole length written, so writing never fails here.
    return static_cast<ssize_t>(length);
}

ssize_t MemoryRaster::readBytes(void* context, unsigned char* buffer, size_t length) {
    auto* self = static_cast<MemoryRaster*>(context);
    // Returns 0 once every byte has been read, which ends the stream for the reader.
    const size_t count = std::min(length, self->mBytes.size() - self->mReadAt);
    std::memcpy(buffer, self->mBytes.data() + self->mReadAt, count);
    self->mReadAt += count;
    return static_cast<ssize_t>(count);
}
