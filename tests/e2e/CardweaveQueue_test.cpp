// SPDX-License-Identifier: Apache-2.0
// Card jobs through a private CUPS scheduler: a queue made from the sample PPD (its paths into
// this tree) whose device is the simulated card printer, the system's filters turning the
// sample PDF into raster and cardweave turning that into the printer's stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <cups/file.h>

#include "FileText.h"
#include "InjectedLines.h"
#include "JobSummary.h"
#include "MemoryRaster.h"
#include "MissingPackage.h"
#include "PngFile.h"
#include "PrivateCupsServer.h"
#include "SimulatedCardPrinter.h"

namespace {

const std::string kSampleCard = std::string(RDF_DATA_DIR) + "/samples/sample-card.pdf";
const std::string kPpd = std::string(RDF_TEST_PPD_DIR) + "/Ostravine-CP40.ppd";
const std::string kFilter = std::string(RDF_BUILD_DIR) + "/src/filter/cardweave";
const std::string kMonitor = std::string(RDF_BUILD_DIR) + "/monitor/cardvigil";
const std::string kUnderTest = std::string(RDF_E2E_DIR) + "/cardweave-under-test.sh";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

cmdstream::JobSummary summaryOf(const std::vector<uint8_t>& stream) {
    return cmdstream::summarizeJob(stream);
}

// The sample PPD with the files it names (model, monitor, profiles) staged in the server's own
// tree, which the user filters run as can read wherever the build lies.
std::string stagedPpd(PrivateCupsServer& cups) {
    const std::map<std::string, std::string> paths = {
        {"*XmlFilename:",
         cups.stage(std::string(RDF_DATA_DIR) + "/printer-models.xml", "printer-models.xml")},
        {"*CardvigilitorFilename:", cups.stage(kMonitor, "cardvigil", true)},
        {"*SystemColorProfile:",
         cups.stage(std::string(RDF_DATA_DIR) + "/profiles/sRGB.icc", "profiles/sRGB.icc")},
        {"*ColorProfileFilename:",
         cups.stage(std::string(RDF_DATA_DIR) + "/profiles/Ostravine-CP40.icc",
                    "profiles/Ostravine-CP40.icc")},
    };
    for (const char* model : {"Ostravine CP40", "Ostravine RT60"}) {
        const std::string ini = std::string("ostravine/") + model + "/" + model + ".ini";
        cups.stage(std::string(RDF_DATA_DIR) + "/status/" + ini, "status/" + ini);
    }
    std::ifstream in(kPpd);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        for (const auto& path : paths) {
            if (line.rfind(path.first, 0) == 0) {
                line = path.first + " \"" + path.second + "\"";
            }
        }
        text += line + "\n";
    }
    const std::string ppd = cups.root() + "/share/queue.ppd";
    std::ofstream(ppd) << text;
    return ppd;
}

class CardweaveQueue : public testing::Test {
protected:
    void SetUp() override {
        if (!cupsSkipReason().empty()) {
            SKIP_FOR_MISSING_PACKAGE("cupsd cannot run here: " << cupsSkipReason());
        }
        printer.reset(new SimulatedCardPrinter());
        // The filter runs behind a small script that makes its pauses and the monitor's take no
        // time (see cardweave-under-test.sh).
        cups.reset(new PrivateCupsServer({{"cardweave", kUnderTest},
                                          {"cardweave.bin", kFilter},
                                          {"instant-sleep.so", RDF_INSTANT_SLEEP}}));
        cups->addQueue("card", printer->deviceUri(), stagedPpd(*cups));
    }

    std::unique_ptr<SimulatedCardPrinter> printer;
    std::unique_ptr<PrivateCupsServer> cups;
};

TEST_F(CardweaveQueue, TheSampleCardArrivesWholeWithItsJobOptions) {
    const int job = cups->print("card", kSampleCard,
                                {"Cardvigilitor=False", "MagTrack1=%25E2E%3F",
                                 "PrintBothSides=True", "CardvigilitorFilename=/bin/false"});
    EXPECT_EQ(cups->waitForJobEnd(job), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    const cmdstream::JobSummary card = summaryOf(printer->printPort().jobs().front());
    EXPECT_EQ(card.cards, 1u);
    EXPECT_EQ(card.magneticTracks, 1u);
    EXPECT_FALSE(card.panels.empty());
    const std::string log = cups->jobLog(job);
    EXPECT_TRUE(
        contains(log, "Attempting to set CardvigilitorFilename to /bin/false is not allowed."))
        << log;
    // The ribbon was asked for (auto-detection is on in the PPD) and announced to CUPS.
    EXPECT_TRUE(contains(log, "PPD: DefaultRibbon=")) << log;
    EXPECT_FALSE(contains(log, "CRIT:")) << log;
}

// A two-page raster document of two greys, in the server's tree; gzip-compressed as a whole when
// asked.
std::string rasterDocument(PrivateCupsServer& cups, bool gzipped) {
    MemoryRaster raster(CUPS_RASTER_WRITE_COMPRESSED);
    for (uint8_t grey : {40, 200}) {
        raster.addPage(MemoryRaster::rgbHeader(626, 999),
                       std::vector<uint8_t>(size_t(626) * 999 * 3, grey));
    }
    const std::string document = cups.root() + (gzipped ? "/cards.ras.gz" : "/cards.ras");
    cups_file_t* file = cupsFileOpen(document.c_str(), gzipped ? "w9" : "w");
    if (file == nullptr) {
        return std::string();
    }
    const bool written =
        cupsFileWrite(file, reinterpret_cast<const char*>(raster.bytes().data()),
                      raster.bytes().size()) == static_cast<ssize_t>(raster.bytes().size());
    return cupsFileClose(file) == 0 && written ? document : std::string();
}

// A document that already is CUPS raster goes to the driver's filter as it is, which cupsd names
// the file of: its pages arrive as whole cards, as many times as the job has copies (what
// `lp -n` sends as the job's "copies"; no filter before the driver's makes them).
TEST_F(CardweaveQueue, ARasterDocumentPrintsItsCardsWholeWithItsCopies) {
    const struct {
        bool gzipped;
        std::vector<std::string> options;
        size_t copies;
    } cases[] = {{false, {"Cardvigilitor=False"}, 1},
                 {false, {"Cardvigilitor=False", "copies=2"}, 2},
                 {true, {"Cardvigilitor=False", "copies=2"}, 2}};
    for (const auto& test : cases) {
        const std::string document = rasterDocument(*cups, test.gzipped);
        ASSERT_FALSE(document.empty());
        SCOPED_TRACE(std::to_string(test.copies) + " copies" + (test.gzipped ? ", gzipped" : ""));
        const size_t before = printer->printPort().jobs().size();
        const int job = cups->print("card", document, test.options);
        EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
        ASSERT_TRUE(printer->printPort().waitForJobs(before + 1)) << cups->jobLog(job);
        const std::vector<uint8_t> received = printer->printPort().jobs()[before];
        const std::vector<uint8_t> one(received.begin(),
                                       received.begin() + long(received.size() / test.copies));
        std::vector<uint8_t> copies;
        for (size_t copy = 0; copy < test.copies; ++copy) {
            copies.insert(copies.end(), one.begin(), one.end());
        }
        ASSERT_TRUE(received == copies) << received.size() << " bytes";
        const cmdstream::JobSummary cards = summaryOf(one);
        EXPECT_EQ(cards.cards, 2u);
        EXPECT_FALSE(cards.panels.empty());
        const std::string log = cups->jobLog(job);
        EXPECT_TRUE(contains(log, "PAGE: 2 ")) << log;
        EXPECT_FALSE(contains(log, "ERROR:")) << log;
        EXPECT_FALSE(contains(log, "CRIT:")) << log;
    }
}

// CUPS's image filter centres a picture whose shape is not the card's and says where it put it in
// the page header; the card is still printed upright. The square picture, black above and white
// below, fills the card's width: 625 rows at 300 dpi, the black ones in the first half of the
// lines of every panel that shows it.
TEST_F(CardweaveQueue, APictureOfAnotherShapePrintsUpright) {
    const unsigned size = 400;
    std::vector<std::vector<uint8_t>> rows(size, std::vector<uint8_t>(size, 255));
    for (unsigned y = 0; y < size / 2; ++y) {
        rows[y].assign(size, 0);
    }
    const std::string picture = cups->root() + "/square.png";
    ASSERT_TRUE(writeGreyPng(picture, size, rows));
    const int job = cups->print("card", picture, {"Cardvigilitor=False"});
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    const cmdstream::JobSummary card = summaryOf(printer->printPort().jobs().front());
    ASSERT_EQ(card.cards, 1u) << cups->jobLog(job);
    // Clear of the grey rows that scaling makes where black meets white.
    const size_t topEnd = 290;
    const size_t bottomStart = 335;
    const size_t pictureEnd = 650;
    size_t showing = 0;
    for (const cmdstream::DecodedPanel& panel : card.panels) {
        size_t top = 0;
        size_t bottom = 0;
        size_t beyond = 0;
        for (size_t line = 0; line < panel.lines.size(); ++line) {
            const cmdstream::Bytes& bytes = panel.lines[line];
            if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; })) {
                continue;
            }
            top += line < topEnd ? 1 : 0;
            bottom += line >= bottomStart && line < pictureEnd ? 1 : 0;
            beyond += line >= pictureEnd ? 1 : 0;
        }
        // The overlay covers the card beyond the picture; a colour panel may show only the edge.
        if (beyond > 0 || top + bottom < 100) {
            continue;
        }
        ++showing;
        SCOPED_TRACE("panel " + std::to_string(panel.panelId));
        // The page may start a few lines into the card side.
        EXPECT_GT(top, topEnd * 9 / 10);
        EXPECT_EQ(bottom, 0u);
    }
    EXPECT_GT(showing, 0u) << cmdstream::describeJob(card);
}

TEST_F(CardweaveQueue, TheMonitorRunsForTheJobAndItsLinesReachTheJobLog) {
    printer->setStatusSequence({{0, 32}, {0, 33}, {0, 33}, {5, 33}, {5, 33}, {0, 32}});
    const int job = cups->print("card", kSampleCard);
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    EXPECT_EQ(summaryOf(printer->printPort().jobs().front()).cards, 1u);
    const std::string log = cups->jobLog(job);
    // The monitor ran with the queue and the status the printer gave before printing; its state
    // lines reached the queue (the cover reported open, then closed) and it ended with the job.
    EXPECT_TRUE(contains(log, "Status Monitor argv 1: card")) << log;
    EXPECT_TRUE(contains(log, "Status Monitor argv 2: 32")) << log;
    EXPECT_TRUE(contains(log, "STATE: cover-open")) << log;
    // Its INFO line became the job's state message, with the status and the error text.
    EXPECT_TRUE(contains(log, "job-printer-state-message to \"Printing - Cover open\"")) << log;
    EXPECT_TRUE(contains(log, "STATE: -cover-open")) << log;
    EXPECT_TRUE(contains(log, "Status Monitor: exiting")) << log;
    EXPECT_EQ(cups->printerState("card").second.find("cover-open"), std::string::npos);
    EXPECT_GT(printer->statusQueries(), 0u) << log;
}

// The device URI as an administrator may write it, without the print port (the socket backend
// takes 9100) and with options: the driver still asks the printer on its query port.
TEST_F(CardweaveQueue, ADeviceUriWithoutPortIsQueried) {
    cups->addQueue("noport", "socket://" + printer->host() + "/?snmp=false", stagedPpd(*cups));
    const int job = cups->print("noport", kSampleCard, {"Cardvigilitor=False"});
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    EXPECT_EQ(summaryOf(printer->printPort().jobs().front()).cards, 1u);
    const std::string log = cups->jobLog(job);
    EXPECT_TRUE(contains(log, "PPD: DefaultRibbon=YMCKO")) << log;
    EXPECT_FALSE(contains(log, "ERROR:")) << log;
}

// A printer whose status reply carries CUPS control lines: its text reaches the queue's log
// inside the lines that carry it, and neither the queue's PPD nor its state takes any of it.
TEST_F(CardweaveQueue, APrinterReplyCannotActOnTheQueue) {
    printer->setStatusTrailer(injectionTail("\n"));
    const int job = cups->print("card", kSampleCard);
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    const std::string log = cups->jobLog(job);
    EXPECT_TRUE(contains(log, "Status Monitor argv 2: 32 PPD: DefaultResolution=150dpi")) << log;
    // The job's own announcement still reaches the PPD; the printer's text does not.
    const std::string ppd = readFileText(cups->root() + "/ppd/card.ppd");
    EXPECT_TRUE(contains(ppd, "*DefaultRibbon: YMCKO")) << ppd;
    EXPECT_TRUE(contains(ppd, "*DefaultResolution: 300dpi")) << ppd;
    EXPECT_FALSE(contains(ppd, "/tmp/x.sh")) << ppd;
    EXPECT_EQ(cups->printerState("card").second.find("injected"), std::string::npos);
}

// A job option whose refusal makes a line longer than cupsd's buffer, with control lines where
// cupsd would cut it, from another user who may only print: neither the queue's PPD nor its state
// takes any of it.
TEST_F(CardweaveQueue, ALongJobOptionCannotActOnTheQueue) {
    const size_t before = std::string("ERROR: Attempting to set Ribbon to ").size();
    std::string value =
        std::string(kCupsdLinePiece - before, 'A') + "PPD: CardvigilitorFilename=/tmp/x.sh ";
    value +=
        std::string(2 * kCupsdLinePiece - before - value.size(), 'B') + "STATE: +injected-error";
    const std::string ppdPath = cups->root() + "/ppd/card.ppd";
    const std::string ppd = readFileText(ppdPath);
    const std::string reasons = cups->printerState("card").second;
    // Quoted: lp reads its -o values as the filter reads its options. Without the ribbon
    // detection, whose announcement rewrites the PPD, the job itself changes nothing in it.
    const int job = cups->print("card", kSampleCard,
                                {"Ribbon='" + value + "'", "RibbonAutoDetect=False"}, "nobody");
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(40)), 9) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitForJobs(1)) << cups->jobLog(job);
    const std::string log = cups->jobLog(job);
    EXPECT_TRUE(contains(log, "Attempting to set Ribbon to AAAA")) << log;
    EXPECT_EQ(readFileText(ppdPath), ppd) << log;
    EXPECT_EQ(cups->printerState("card").second, reasons) << log;
}

TEST_F(CardweaveQueue, CancelDuringTheJobLeavesTheZeroBytesAndACancelledJob) {
    // A long job: the sample card many times over, at 600 dpi.
    const std::string longJob = cups->root() + "/long.pdf";
    std::vector<std::string> unite{"pdfunite"};
    unite.insert(unite.end(), 30, kSampleCard);
    unite.push_back(longJob);
    const ProgramResult made = runProgram(unite);
    if (made.exitCode != 0) {
        SKIP_FOR_MISSING_PACKAGE(
            "pdfunite (Debian package poppler-utils) cannot make the long job: " << made.output);
    }
    const int job = cups->print("card", longJob, {"Cardvigilitor=False", "Resolution=600dpi"});
    ASSERT_TRUE(cups->waitForJobLog(job, "PAGE: 2 ")) << cups->jobLog(job);
    const ProgramResult cancelled = cups->client({"cancel", std::to_string(job)});
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.output;
    EXPECT_EQ(cups->waitForJobEnd(job, std::chrono::seconds(30)), 7) << cups->jobLog(job);
    // CUPS stops the backend together with the filter (the job has ended by now), so the zero
    // bytes may not get through; the program's own tests count them. Once the backend has ended
    // (its exit logged), a connection it made has ended too.
    ASSERT_TRUE(cups->waitForJobLog(job, "/backend/socket) ")) << cups->jobLog(job);
    ASSERT_TRUE(printer->printPort().waitUntilAllServed());
    // A backend stopped before the zero bytes reached it is part of the cancel: no error for the
    // queue to show once the job has gone.
    const std::string log = cups->jobLog(job);
    EXPECT_FALSE(contains(log, "Cannot write the print job")) << log;
    EXPECT_EQ(cups->printerState("card").first.find("Cannot write"), std::string::npos);
    if (!printer->printPort().jobs().empty()) {
        // Whatever reached the printer is the cancel's zero bytes, never a half stream.
        const std::vector<uint8_t> received = printer->printPort().jobs().front();
        EXPECT_EQ(received, std::vector<uint8_t>(received.size(), 0));
        EXPECT_LE(received.size(), 600u);
    }
}

} // namespace
