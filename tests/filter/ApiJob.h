// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorTransform.h"
#include "CommandStreamDecoder.h"
#include "FilterJob.h"
#include "MemoryRaster.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "PageContent.h"
#include "PanelStreamDecoder.h"
#include "PrintLineBuffer.h"
#include "RandomSource.h"
#include "StderrCapture.h"

// A driver-core property set for a job through the API.
struct CoreSetting {
    std::string category;
    std::string property;
    std::string value;
};

// Settings under which each panel pixel depends on its own image pixel only: no heat history and
// no wrinkle compensation, which carry a pixel's heat into its neighbours.
inline std::vector<CoreSetting> pixelExactSettings() {
    return {{"Hidden", "ThermalHistorySupport", "false"},
            {"WrinkleCompensation", "WrinkleCompSupport", "false"}};
}

struct ApiRun {
    cmdstream::Bytes stream;
    int exitCode = 0;
    int colorLines = 0;
};

// Runs every page of the raster through the RDF API the way the filter does: each page a card
// side, sides alternating front and back when `dual`, the page's content sent by sendPage with
// the front-end settings as the settings table holds them.
inline ApiRun runRasterJob(MemoryRaster& raster, const std::vector<CoreSetting>& settings,
                           bool dual = false, const char* model = "Ostravine CP40",
                           const ColorTransform* color = nullptr) {
    static const std::string models = sampleModelsText();
    ApiRun run;
    InternalApiHandle* handle = nullptr;
    EXPECT_EQ(RdfCreateHandle(&handle, models.c_str(), model), 0);
    for (const CoreSetting& s : settings) {
        EXPECT_EQ(
            RdfSetPropertyValue(handle, s.category.c_str(), s.property.c_str(), s.value.c_str()), 0)
            << s.category << "/" << s.property;
    }
    MemoryStream out;
    EXPECT_EQ(RdfStartDocument(handle, out.file()), 0);
    RdfPageSink sink(handle);
    SystemRandomSource random;
    FilterJob job;
    job.sink = &sink;
    job.raster = raster.open();
    job.color = color;
    job.random = &random;
    job.printerName = "test-queue";
    job.exitCode = &run.exitCode;
    StderrCapture capture; // the job logs no CRIT or ERROR line
    cups_page_header2_t header;
    int side = 0;
    while (cupsRasterReadHeader2(job.raster, &header)) {
        const std::string x = std::to_string(header.HWResolution[0]);
        const std::string y = std::to_string(header.HWResolution[1]);
        EXPECT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionX", x.c_str()), 0);
        EXPECT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", y.c_str()), 0);
        EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
        std::vector<unsigned char> row(header.cupsBytesPerLine);
        auto buffer = PrintLineBuffer::create(header.cupsWidth);
        run.colorLines += sendPage(job, header, row.data(), *buffer, side);
        EXPECT_EQ(RdfEndPage(handle), 0);
        side = dual ? 1 - side : 0;
    }
    EXPECT_EQ(RdfEndDocument(handle), 0);
    capture.stop();
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    run.stream = out.bytes();
    return run;
}

// Bytes of a raw print-head line in the stream at 300 dpi.
constexpr size_t kRawLineWidth = 768;

inline std::vector<cmdstream::Section> sectionsOf(const ApiRun& run) {
    return cmdstream::decodeSections(run.stream, cmdstream::defaultMasterKey(),
                                     cmdstream::jobSectionSizers(false, kRawLineWidth));
}

inline std::vector<cmdstream::DecodedPanel> panelsOf(const ApiRun& run) {
    return cmdstream::decodePanels(sectionsOf(run), false, kRawLineWidth);
}
