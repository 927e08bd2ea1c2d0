// SPDX-License-Identifier: Apache-2.0
// The job options (argv[5]) as the filter takes them against its queue's PPD (the sample
// direct-to-card model's): into the settings table, the core's settings into the driver core,
// and a two-page job whose page steps read the rest (areas, rotation, scrambling, the magnetic
// track texts).
// Input: the options text.

#include <cups/raster.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CupsPpd.h"
#include "FilterGlobals.h"
#include "FuzzInput.h"
#include "PpdSettings.h"
#include "PrinterSetup.h"
#include "PropertyTable.h"
#include "RasterJob.h"

namespace {

// Two small pages, a front and a back, written once.
std::vector<uint8_t> gRaster;

ssize_t appendToRaster(void*, unsigned char* buffer, size_t length) {
    gRaster.insert(gRaster.end(), buffer, buffer + length);
    return static_cast<ssize_t>(length);
}

void writeTwoPages() {
    cups_raster_t* raster = cupsRasterOpenIO(appendToRaster, nullptr, CUPS_RASTER_WRITE);
    cups_page_header2_t header = {};
    header.HWResolution[0] = header.HWResolution[1] = 300;
    header.cupsWidth = 96;
    header.cupsHeight = 40;
    header.cupsBitsPerColor = 8;
    header.cupsBitsPerPixel = 24;
    header.cupsBytesPerLine = header.cupsWidth * 3;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = CUPS_CSPACE_RGB;
    std::vector<unsigned char> row(header.cupsBytesPerLine);
    for (int page = 0; page < 2; ++page) {
        cupsRasterWriteHeader2(raster, &header);
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            for (size_t x = 0; x < row.size(); ++x) {
                row[x] = static_cast<unsigned char>((x * 7 + y * 13 + page * 90) & 0xFF);
            }
            cupsRasterWritePixels(raster, row.data(), static_cast<unsigned>(row.size()));
        }
    }
    cupsRasterClose(raster);
}

void clearSettings() {
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        setPropertyValue(getPropertyEnum(i), nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string path = std::string(RDF_DATA_DIR) + "/ppd/Ostravine-CP40.ppd";
    ppd = ppdOpenFile(path.c_str());
    if (ppd == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    writeTwoPages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string options(reinterpret_cast<const char*>(data), size);
    char name[] = "fuzz";
    char job[] = "1";
    char user[] = "user";
    char title[] = "title";
    char copies[] = "1";
    char* argv[] = {name, job, user, title, copies, &options[0], nullptr};
    clearSettings();
    initPropertyValues(6, argv);
    InternalApiHandle* handle = createTwoSidedCore();
    if (handle == nullptr) {
        std::abort();
    }
    sendPrinterProperties(handle);
    RasterInMemory stream(gRaster.data(), gRaster.size());
    runRasterJob(handle, stream.open(), 2);
    RdfDestroyHandle(handle);
    return 0;
}
