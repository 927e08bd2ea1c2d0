// SPDX-License-Identifier: Apache-2.0
// The end-to-end harness itself: a private scheduler carries a PDF job through the system's
// filter chain and a stand-in driver to the simulated printer's print port, and tears down.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MissingPackage.h"
#include "PrivateCupsServer.h"
#include "SimulatedCardPrinter.h"

namespace {

const std::string kFixtures = RDF_FIXTURES_DIR;
const std::string kSampleCard = std::string(RDF_DATA_DIR) + "/samples/sample-card.pdf";

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

TEST(PrivateCupsServer, CarriesARasterJobToThePrintersPrintPort) {
    if (!cupsSkipReason().empty()) {
        SKIP_FOR_MISSING_PACKAGE("cupsd cannot run here: " << cupsSkipReason());
    }
    SimulatedCardPrinter printer;
    std::string root;
    {
        PrivateCupsServer cups({{"passthrough-filter", kFixtures + "/cups/passthrough-filter"}});
        root = cups.root();
        cups.addQueue("harness", printer.deviceUri(), kFixtures + "/cups/passthrough.ppd");
        const int job = cups.print("harness", kSampleCard);
        EXPECT_EQ(cups.waitForJobEnd(job), 9) << cups.jobLog(job);
        ASSERT_TRUE(printer.printPort().waitForJobs(1)) << cups.jobLog(job);
        const std::vector<uint8_t> raster = printer.printPort().jobs().front();
        ASSERT_GE(raster.size(), 4u);
        EXPECT_EQ(std::string(raster.begin(), raster.begin() + 4), "3SaR");
        EXPECT_NE(cups.jobLog(job).find("job-printer-state-message to \"passthrough " +
                                        std::to_string(job)),
                  std::string::npos);
    }
    EXPECT_FALSE(exists(root)) << "the temporary ServerRoot is left behind";
}

} // namespace
