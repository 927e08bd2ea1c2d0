// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CardSide.h"
#include "CommandStreamDecoder.h"
#include "EnumCategory.h"
#include "EnumProperty.h"
#include "ErrorDefinition.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "PanelStreamDecoder.h"
#include "Prop.h"
#include "PropertiesSetup.h"
#include "Rdf.h"
#include "RdfException.h"
#include "Ribbon.h"
#include "StderrCapture.h"

using cmdstream::Bytes;
using cmdstream::DecodedPanel;
using cmdstream::Section;

namespace {

const char kDirectModel[] = "Ostravine CP40";
const char kRetransferModel[] = "Ostravine RT60";

struct Setting {
    std::string category;
    std::string property;
    std::string value;
};

struct Page {
    int lines = 40; // colour lines
    uint8_t seed = 1;
    std::vector<std::string> tracks; // texts of tracks 1, 2, 3 ("" for none)
    // Lines of another image type, 8 bits per pixel, after the colour lines.
    int otherType = 0;
    int otherLines = 0;
    // Set just before the page starts.
    std::vector<Setting> settings;
    // What ending the page returns.
    int endPageResult = 0;
    // One colour over the whole page instead of the banded pattern, when set (red, green, blue).
    std::vector<uint8_t> uniform;
};

struct Job {
    std::string model = kDirectModel;
    std::string models; // the sample models when empty
    std::vector<Setting> settings;
    std::vector<Page> pages;
    unsigned resolution = 300;
    unsigned resolutionY = 0; // down the card; `resolution` when 0
    bool retransfer = false;
};

int lineWidthOf(const Job& job) {
    return job.resolution == 600 ? 1275 : 637;
}

// RGB lines with flat areas, gradients and repeats, so that runs, literals and merged records all
// occur; the seed varies the page.
std::vector<Bytes> pageLines(const Job& job, const Page& page) {
    const int width = lineWidthOf(job);
    std::vector<Bytes> lines;
    for (int y = 0; y < page.lines; ++y) {
        Bytes line(static_cast<size_t>(width) * 4, 0);
        const int band = y / 8;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &line[static_cast<size_t>(x) * 4];
            if (page.uniform.size() == 3) {
                std::copy(page.uniform.begin(), page.uniform.end(), p);
            } else if (band % 3 == 0) {
                p[0] = p[1] = p[2] = 255; // white: nothing printed
            } else if (band % 3 == 1) {
                p[0] = static_cast<uint8_t>(page.seed * 40 + x / 5);
                p[1] = static_cast<uint8_t>(x * 3 + page.seed);
                p[2] = static_cast<uint8_t>(band * 20 + (y % 2) * 90);
            } else {
                p[0] = p[1] = p[2] = static_cast<uint8_t>(x < width / 2 ? 0 : 128);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The page's lines in the order they are written: its colour lines, then its other lines.
void writePageLines(const Job& job, const Page& page,
                    const std::function<void(PrintLine*)>& write) {
    for (const Bytes& source : pageLines(job, page)) {
        Bytes pixels = source; // the core may rewrite colour pixels in place
        PrintLine line = {
            1, static_cast<int32_t>(pixels.size() / 4), 0, 0, 32, IMAGE_TYPE_COLOR, pixels.data()};
        write(&line);
    }
    for (int y = 0; y < page.otherLines; ++y) {
        Bytes pixels(static_cast<size_t>(lineWidthOf(job)), static_cast<uint8_t>(y % 2 ? 255 : 0));
        PrintLine line = {
            1, static_cast<int32_t>(pixels.size()), 0, 0, 8, page.otherType, pixels.data()};
        write(&line);
    }
}

std::string resolutionText(unsigned resolution) {
    return std::to_string(resolution);
}

unsigned resolutionYOf(const Job& job) {
    return job.resolutionY != 0 ? job.resolutionY : job.resolution;
}

size_t rawLineSize(const Job& job) {
    return job.resolution == 600 ? 1536 : 768;
}

// Section ids in order, with each run of line records shown once.
std::vector<uint32_t> sectionSequence(const std::vector<Section>& sections) {
    std::vector<uint32_t> ids;
    for (const Section& s : sections) {
        if (s.id == 16 && !ids.empty() && ids.back() == 16) {
            continue;
        }
        ids.push_back(s.id);
    }
    return ids;
}

// What a job leaves: the stream, its sections and the panels they carry.
struct JobOutput {
    Bytes stream;
    std::vector<Section> sections;
    std::vector<DecodedPanel> panels;

    std::vector<uint32_t> ids() const { return sectionSequence(sections); }
};

JobOutput outputOf(const Job& job, Bytes stream) {
    JobOutput output;
    output.sections =
        cmdstream::decodeSections(stream, cmdstream::defaultMasterKey(),
                                  cmdstream::jobSectionSizers(job.retransfer, rawLineSize(job)));
    output.panels = cmdstream::decodePanels(output.sections, job.retransfer, rawLineSize(job));
    output.stream = std::move(stream);
    return output;
}

// The whole job through the flat API.
JobOutput runJob(const Job& job) {
    static const std::string sampleModels = sampleModelsText();
    const std::string& models = job.models.empty() ? sampleModels : job.models;
    InternalApiHandle* handle = nullptr;
    EXPECT_EQ(RdfCreateHandle(&handle, models.c_str(), job.model.c_str()), 0);
    for (const Setting& s : job.settings) {
        EXPECT_EQ(
            RdfSetPropertyValue(handle, s.category.c_str(), s.property.c_str(), s.value.c_str()), 0)
            << s.category << "/" << s.property;
    }
    MemoryStream out;
    EXPECT_EQ(RdfStartDocument(handle, out.file()), 0);
    StderrCapture capture;
    for (const Page& page : job.pages) {
        if (page.endPageResult != 0) {
            capture.allowErrors(); // the failing page's own lines
        }
    }
    for (const Page& page : job.pages) {
        std::vector<Setting> settings = {
            {"Hidden", "ResolutionX", resolutionText(job.resolution)},
            {"Hidden", "ResolutionY", resolutionText(resolutionYOf(job))}};
        settings.insert(settings.end(), page.settings.begin(), page.settings.end());
        for (const Setting& s : settings) {
            EXPECT_EQ(RdfSetPropertyValue(handle, s.category.c_str(), s.property.c_str(),
                                          s.value.c_str()),
                      0)
                << s.category << "/" << s.property;
        }
        EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
        for (size_t t = 0; t < page.tracks.size(); ++t) {
            if (!page.tracks[t].empty()) {
                EXPECT_EQ(RdfWriteMagneticTrack(handle, page.tracks[t].c_str(), int(t) + 1), 0);
            }
        }
        writePageLines(job, page,
                       [&](PrintLine* line) { EXPECT_EQ(RdfWritePrintLine(handle, line), 0); });
        EXPECT_EQ(RdfEndPage(handle), page.endPageResult);
    }
    EXPECT_EQ(RdfEndDocument(handle), 0);
    capture.stop();
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    return outputOf(job, out.bytes());
}

// The settings of the job as a snapshot, made the way the API makes them.
boost::shared_ptr<Properties> jobSnapshot(const Job& job, PropertiesSetup& setup) {
    std::vector<Setting> all = job.settings;
    all.push_back({"Hidden", "ResolutionX", resolutionText(job.resolution)});
    all.push_back({"Hidden", "ResolutionY", resolutionText(resolutionYOf(job))});
    for (const Setting& s : all) {
        Prop prop = setup.getProperty(EnumCategory::getEnumCategoryFromString(s.category),
                                      EnumProperty::getEnumPropertyFromString(s.property));
        prop.setValue(s.value, nullptr);
        setup.setProperty(prop);
    }
    return setup.createProperties();
}

// One panel as the imaging produced it: the lines the printer should receive.
struct ExpectedPanel {
    int panelId;
    int side;
    std::vector<Bytes> lines;
};

void collectPanels(Ribbon& ribbon, const Job& job, std::vector<ExpectedPanel>& panels) {
    const size_t raw = rawLineSize(job);
    for (int i = 0; i < ribbon.getPanelCount(); ++i) {
        if (ribbon.isPanelBlank(i)) {
            continue;
        }
        ExpectedPanel panel;
        panel.panelId = ribbon.getPanelId(i);
        panel.side = ribbon.isPanelBackSide(i) ? 2 : 1;
        ribbon.rewindPanel(i, job.retransfer ? 0 : ribbon.getPanelFirstLineIndex(i));
        for (;;) {
            Bytes line(raw, 0);
            bool done = false;
            ribbon.getNextRasterLine(i, line.data(), static_cast<int>(line.size()), &done);
            if (done) {
                break;
            }
            panel.lines.push_back(std::move(line));
        }
        panels.push_back(std::move(panel));
    }
}

// The panels the imaging makes of the job's pages, card by card, in the order of the stream.
std::vector<ExpectedPanel> expectedPanels(const Job& job, bool duplex, bool oneRibbonPerCard,
                                          bool backFirst = false) {
    static const std::string models = sampleModelsText();
    PropertiesSetup setup(job.model, models);
    auto props = jobSnapshot(job, setup);
    std::vector<ExpectedPanel> panels;
    const size_t perCard = duplex ? 2 : 1;
    for (size_t first = 0; first < job.pages.size(); first += perCard) {
        std::vector<std::unique_ptr<CardSide>> sides;
        for (size_t p = first; p < first + perCard && p < job.pages.size(); ++p) {
            sides.emplace_back(new CardSide());
            sides.back()->startCardSide(props, (p != first) != backFirst);
            writePageLines(job, job.pages[p],
                           [&](PrintLine* line) { sides.back()->writePrintLine(line); });
            sides.back()->finalizeProcessing();
        }
        if (backFirst && sides.size() == 2) {
            // The front's panels are sent first whatever order the pages came in.
            std::swap(sides[0], sides[1]);
        }
        if (oneRibbonPerCard) {
            Ribbon ribbon;
            ribbon.startRibbon(props);
            for (auto& side : sides) {
                ribbon.addCardSide(side.get());
            }
            collectPanels(ribbon, job, panels);
        } else {
            for (auto& side : sides) {
                Ribbon ribbon;
                ribbon.startRibbon(props);
                ribbon.addCardSide(side.get());
                collectPanels(ribbon, job, panels);
            }
        }
    }
    return panels;
}

void expectPanelsEqual(const std::vector<DecodedPanel>& decoded,
                       const std::vector<ExpectedPanel>& expected) {
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        EXPECT_EQ(decoded[i].panelId, expected[i].panelId) << "panel " << i;
        EXPECT_EQ(decoded[i].side, expected[i].side) << "panel " << i;
        EXPECT_EQ(decoded[i].lines, expected[i].lines) << "panel " << i;
        EXPECT_EQ(decoded[i].byteCount,
                  decoded[i].codedSize <= 482
                      ? decoded[i].codedSize
                      : decoded[i].codedSize + 10 * ((decoded[i].codedSize - 482 + 511) / 512))
            << "panel " << i;
    }
}

std::vector<Page> pages(int count) {
    std::vector<Page> result;
    for (int i = 0; i < count; ++i) {
        Page page;
        page.seed = static_cast<uint8_t>(i + 1);
        page.lines = 30 + 10 * i;
        result.push_back(page);
    }
    return result;
}

// `page` followed by `count` lines of another image type.
Page withOtherLines(Page page, int type, int count) {
    page.otherType = type;
    page.otherLines = count;
    return page;
}

// A page of `count` lines of another image type and no colour lines.
Page otherLinesOnly(int type, int count) {
    Page page;
    page.lines = 0;
    return withOtherLines(page, type, count);
}

size_t countOf(const std::vector<uint32_t>& ids, uint32_t id) {
    return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
}

} // namespace

TEST(JobStream, SingleSidedCardsCarryTheImagedPanels) {
    Job job;
    job.pages = pages(3);
    const JobOutput output = runJob(job);
    auto packets = cmdstream::decodePackets(output.stream);
    ASSERT_FALSE(packets.empty());
    // The document opens with an empty flush packet.
    EXPECT_EQ(packets[0].kind, "Vs");
    EXPECT_TRUE(packets[0].payload.empty());
    // Each card starts with section 0 alone in a flush packet and ends with a packet that
    // starts with section 99.
    ASSERT_GE(packets.size(), 3u);
    EXPECT_EQ(packets[1].kind, "Vs");
    EXPECT_EQ(packets[1].payload, Bytes(8, 0));
    EXPECT_EQ(packets.back().kind, "Vg");
    EXPECT_EQ(packets.back().payload, (Bytes{99, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto ids = output.ids();
    EXPECT_EQ(countOf(ids, 0), 3u);
    EXPECT_EQ(countOf(ids, 99), 3u);
    EXPECT_EQ(countOf(ids, 3), 0u); // direct-to-card: no film settings
    EXPECT_EQ(ids.front(), 0u);
    EXPECT_EQ(ids[1], 1u);
    EXPECT_EQ(ids.back(), 99u);
    expectPanelsEqual(output.panels, expectedPanels(job, false, false));
}

TEST(JobStream, EncryptedJobDecryptsToTheSameSections) {
    Job plain;
    plain.pages = pages(2);
    Job encrypted = plain;
    encrypted.settings.push_back({"DeviceOptions", "EncryptJobData", "true"});
    const JobOutput output = runJob(encrypted);
    auto packets = cmdstream::decodePackets(output.stream);
    size_t keyPackets = 0;
    for (const auto& packet : packets) {
        keyPackets += packet.kind == "Va";
    }
    EXPECT_EQ(keyPackets, 4u); // start and end of each card
    EXPECT_EQ(packets[1].kind, "Va");
    EXPECT_EQ(packets[1].keyMarker, cmdstream::kCardStartKeyMarker);
    EXPECT_EQ(packets.back().kind, "Va");
    EXPECT_EQ(packets.back().keyMarker, cmdstream::kCardEndKeyMarker);
    EXPECT_EQ(output.ids(), runJob(plain).ids());
    expectPanelsEqual(output.panels, expectedPanels(encrypted, false, false));
}

TEST(JobStream, DuplexCardsSendTheFrontRibbonFirst) {
    Job job;
    job.settings = {{"DeviceOptions", "DualSided", "true"}};
    job.pages = pages(3);
    const JobOutput output = runJob(job);
    auto ids = output.ids();
    EXPECT_EQ(countOf(ids, 0), 2u); // pages 1+2, then page 3 alone at the end of the document
    EXPECT_EQ(countOf(ids, 99), 2u);
    ASSERT_FALSE(output.panels.empty());
    expectPanelsEqual(output.panels, expectedPanels(job, true, false));
}

TEST(JobStream, SplitRibbonSendsBothSidesFromOneRibbon) {
    Job job;
    job.settings = {{"DeviceOptions", "DualSided", "true"},
                    {"DeviceOptions", "SplitRibbon", "true"},
                    {"DeviceOptions", "RibbonType", "YMCKOK"}};
    job.pages = pages(2);
    const JobOutput output = runJob(job);
    const auto& decoded = output.panels;
    expectPanelsEqual(decoded, expectedPanels(job, true, true));
    // The back takes the split black panel, sent after the front's panels in the same ribbon.
    ASSERT_EQ(decoded.size(), 6u);
    EXPECT_EQ(decoded.back().side, 2);
    EXPECT_EQ(decoded.back().panelIndex, 5);
    EXPECT_EQ(countOf(output.ids(), 0), 1u);
}

TEST(JobStream, BackOnFrontPrintsTheBackFirst) {
    Job job;
    job.settings = {{"DeviceOptions", "BackOnFront", "true"}};
    job.pages = pages(2);
    auto decoded = runJob(job).panels;
    expectPanelsEqual(decoded, expectedPanels(job, true, false, true));
    // The front's ribbon still goes first; page 2 filled it.
    EXPECT_EQ(decoded.front().side, 1);
    EXPECT_EQ(decoded.front().lines.size(), 45u);
}

TEST(JobStream, BackSideOnlyCardsAreBackSides) {
    Job job;
    job.settings = {{"DeviceOptions", "BackSideOnly", "true"}};
    job.pages = pages(2);
    auto decoded = runJob(job).panels;
    ASSERT_FALSE(decoded.empty());
    for (const auto& panel : decoded) {
        EXPECT_EQ(panel.side, 2);
    }
}

TEST(JobStream, MagneticTracksComeBeforeThePanels) {
    Job job;
    job.pages = pages(1);
    job.pages[0].tracks = {"12345", "", "678"};
    auto ids = runJob(job).ids();
    const std::vector<uint32_t> head = {0, 1, 9, 10, 10, 15};
    ASSERT_GE(ids.size(), head.size());
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 6), head);
}

TEST(JobStream, LaminationAndFilmOnTheRetransferPrinter) {
    Job job;
    job.model = kRetransferModel;
    job.retransfer = true;
    job.settings = {{"Lamination", "Side", "FrontSide"},
                    {"Lamination1", "Type", "Veltrax_06"},
                    {"Lamination2", "Type", "Veltrax_10"}};
    job.pages = pages(1);
    const JobOutput output = runJob(job);
    auto ids = output.ids();
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4),
              (std::vector<uint32_t>{0, 1, 3, 4}));
    const std::vector<uint32_t> tail = {15, 16, 17, 18, 21, 99};
    ASSERT_GE(ids.size(), tail.size());
    EXPECT_EQ(std::vector<uint32_t>(ids.end() - 6, ids.end()), tail);
    expectPanelsEqual(output.panels, expectedPanels(job, false, false));
}

TEST(JobStream, RetransferFieldsFollowTheSettings) {
    Job job;
    job.model = kRetransferModel;
    job.retransfer = true;
    job.settings = {
        {"ImagePosition", "Horizontal", "10"}, {"ImageTransfer", "Temperature", "180.7"},
        {"ImageTransfer", "DwellTime", "25"},  {"Lamination", "Side", "BackSide"},
        {"Lamination", "DwellTime", "40"},     {"Lamination1", "Type", "Veltrax_06"},
        {"Lamination2", "Type", "Veltrax_10"}};
    job.pages = pages(1);
    const JobOutput output = runJob(job);
    const std::vector<Section>& sections = output.sections;
    const auto field = [](const Section& section, unsigned offset) {
        return cmdstream::readU16LE(section.payload.data() + offset - 8);
    };
    const auto find = [&](uint32_t id) -> const Section& {
        for (const Section& s : sections) {
            if (s.id == id) {
                return s;
            }
        }
        throw std::runtime_error("no section " + std::to_string(id));
    };
    EXPECT_EQ(field(find(1), 18), 65496); // -40
    EXPECT_EQ(field(find(1), 38), 1);     // retransfer
    EXPECT_EQ(field(find(1), 36), 1);     // the model's film, Clear
    EXPECT_EQ(field(find(3), 10), 180);
    EXPECT_EQ(field(find(3), 12), 0); // laminating
    const Section& lamination = find(4);
    EXPECT_EQ(field(lamination, 14), 3); // Veltrax_06
    EXPECT_EQ(field(lamination, 32), 4); // Veltrax_10
    EXPECT_EQ(field(lamination, 16), 2); // back side
    EXPECT_EQ(field(lamination, 18), 244);
    EXPECT_EQ(find(21).payload, lamination.payload);
    EXPECT_EQ(field(find(18), 10), 240); // 6000 / 25
    for (const DecodedPanel& panel : output.panels) {
        EXPECT_EQ(panel.topOfForm, panel.panelId <= 5 ? 40 : 0) << panel.panelId;
    }
}

TEST(JobStream, HighResolutionDuplexJob) {
    Job job;
    job.resolution = 600;
    job.settings = {{"DeviceOptions", "DualSided", "true"}};
    job.pages = pages(2);
    const JobOutput output = runJob(job);
    EXPECT_EQ(cmdstream::readU16LE(output.sections.at(1).payload.data() + 14), 1536);
    EXPECT_EQ(cmdstream::readU16LE(output.sections.at(1).payload.data() + 46), 1);
    expectPanelsEqual(output.panels, expectedPanels(job, true, false));
}

TEST(JobStream, ABlankFirstPanelStillGetsTheImageTransfer) {
    Job job;
    job.model = kRetransferModel;
    job.retransfer = true;
    job.pages = {otherLinesOnly(IMAGE_TYPE_RESIN_BLACK, 20)};
    const JobOutput output = runJob(job);
    auto ids = output.ids();
    const auto& panels = output.panels;
    // The colour panels stayed blank and never reached the ribbon; the black one did.
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].panelId, 4);
    EXPECT_EQ(panels[1].panelId, 5);
    EXPECT_EQ(countOf(ids, 17), 1u);
    EXPECT_EQ(countOf(ids, 18), 1u);
}

TEST(JobStream, DualTransferRibbonIsSentInTwoPasses) {
    Job job;
    job.model = kRetransferModel;
    job.retransfer = true;
    job.settings = {{"DeviceOptions", "RibbonType", "YMCFKO"},
                    {"DeviceOptions", "DualPass", "true"}};
    job.pages = {withOtherLines(pages(1)[0], IMAGE_TYPE_F_PANEL, 20)};
    const JobOutput output = runJob(job);
    auto ids = output.ids();
    // The fluorescent panel has data: yellow, magenta and cyan, a transfer, then the fluorescent,
    // black and overlay panels and a second transfer.
    EXPECT_EQ(ids, (std::vector<uint32_t>{0,  1,  3,  15, 16, 15, 16, 15, 16, 17,
                                          18, 15, 16, 15, 16, 15, 16, 17, 18, 99}));
    const auto& panels = output.panels;
    ASSERT_EQ(panels.size(), 6u);
    EXPECT_EQ(panels[3].panelId, 6);
    EXPECT_EQ(panels[3].topOfForm, 0);
}

// A dual-transfer card without colour content: the fluorescent and overlay panels still go in
// the second pass, and the card is not refused.
TEST(JobStream, DualTransferCardWithoutColourSendsTheSecondPass) {
    Job job;
    job.model = kRetransferModel;
    job.retransfer = true;
    job.settings = {{"DeviceOptions", "RibbonType", "YMCFKO"},
                    {"DeviceOptions", "DualPass", "true"}};
    job.pages = {otherLinesOnly(IMAGE_TYPE_F_PANEL, 20)};
    const JobOutput output = runJob(job);
    const auto& panels = output.panels;
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].panelId, 6);
    EXPECT_EQ(panels[1].panelId, 5);
    EXPECT_EQ(output.ids().back(), 99u);
}

namespace {

// One 600-dpi-down page of the sample direct-to-card model, under the given model name.
std::vector<DecodedPanel> panelsUnderModelName(const std::string& name) {
    std::string models = sampleModelsText();
    const std::string from = "<model name=\"Ostravine CP40\">";
    models.replace(models.find(from), from.size(), "<model name=\"" + name + "\">");
    Job job;
    job.models = models;
    job.model = name;
    job.resolutionY = 600;
    Page page;
    page.lines = 60;
    job.pages = {page};
    return runJob(job).panels;
}

// Every inner line equals its partner, the line before or after it.
bool pairedLines(const DecodedPanel& panel) {
    for (size_t i = 1; i + 1 < panel.lines.size(); ++i) {
        if (panel.lines[i] != panel.lines[i - 1] && panel.lines[i] != panel.lines[i + 1]) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(JobStream, TheBlendingModelBlendsColourPanelPairsAt600DownTheCard) {
    auto blended = panelsUnderModelName("RXT7400 Card Printer");
    auto plain = panelsUnderModelName("Ostravine CP40");
    ASSERT_EQ(blended.size(), 5u);
    ASSERT_EQ(plain.size(), 5u);
    for (size_t i = 0; i < blended.size(); ++i) {
        if (blended[i].panelId <= 3) {
            EXPECT_TRUE(pairedLines(blended[i])) << blended[i].panelId;
            EXPECT_FALSE(pairedLines(plain[i])) << plain[i].panelId;
            EXPECT_NE(blended[i].lines, plain[i].lines);
        } else {
            EXPECT_EQ(blended[i].lines, plain[i].lines) << blended[i].panelId;
        }
    }
}

TEST(JobStream, DisablePrintingSendsNoPanels) {
    Job job;
    job.settings = {{"DeviceOptions", "DisablePrinting", "true"}};
    job.pages = pages(2);
    auto ids = runJob(job).ids();
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 99, 0, 1, 99}));
}

TEST(JobStream, AFailingPageIsFollowedByAGoodOne) {
    static const std::string models = sampleModelsText();
    InternalApiHandle* handle = nullptr;
    ASSERT_EQ(RdfCreateHandle(&handle, models.c_str(), kDirectModel), 0);
    MemoryStream out;
    ASSERT_EQ(RdfStartDocument(handle, out.file()), 0);
    StderrCapture capture;
    capture.allowErrors();
    ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", "0"), 0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), static_cast<int>(0xE0000021u));
    unsigned char pixels[4] = {};
    PrintLine line = {1, 1, 0, 0, 32, IMAGE_TYPE_COLOR, pixels};
    EXPECT_EQ(RdfWritePrintLine(handle, &line), static_cast<int>(0xE1000022u));
    EXPECT_EQ(RdfEndPage(handle), 0);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", "300"), 0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
    Job job;
    writePageLines(job, Page(), [&](PrintLine* l) { EXPECT_EQ(RdfWritePrintLine(handle, l), 0); });
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    capture.stop();
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    auto ids = outputOf(job, out.bytes()).ids();
    EXPECT_EQ(countOf(ids, 0), 1u);
    EXPECT_EQ(countOf(ids, 99), 1u);
    EXPECT_GE(countOf(ids, 15), 1u);
}

namespace {

// A handle on the sample models writing into `out`, with the document started.
InternalApiHandle* startedDocument(MemoryStream& out, const std::vector<Setting>& settings = {}) {
    static const std::string models = sampleModelsText();
    InternalApiHandle* handle = nullptr;
    EXPECT_EQ(RdfCreateHandle(&handle, models.c_str(), kDirectModel), 0);
    for (const Setting& s : settings) {
        EXPECT_EQ(
            RdfSetPropertyValue(handle, s.category.c_str(), s.property.c_str(), s.value.c_str()),
            0);
    }
    EXPECT_EQ(RdfStartDocument(handle, out.file()), 0);
    return handle;
}

void writePage(InternalApiHandle* handle, const Page& page) {
    writePageLines(Job(), page,
                   [&](PrintLine* line) { EXPECT_EQ(RdfWritePrintLine(handle, line), 0); });
}

} // namespace

TEST(JobStream, TracksOfEitherPageBelongToTheDuplexCard) {
    Job job;
    job.settings = {{"DeviceOptions", "DualSided", "true"}};
    job.pages = {Page(), Page()};
    job.pages[0].tracks = {"123"};
    job.pages[1].tracks = {"", "", "456"};
    auto ids = runJob(job).ids();
    EXPECT_EQ(countOf(ids, 0), 1u);
    EXPECT_EQ(countOf(ids, 9), 1u);
    EXPECT_EQ(countOf(ids, 10), 2u);
}

TEST(JobStream, AStartedDocumentIsDroppedByTheNextOne) {
    MemoryStream first;
    MemoryStream second;
    StderrCapture capture;
    InternalApiHandle* handle = startedDocument(first, {{"DeviceOptions", "DualSided", "true"}});
    ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    ASSERT_EQ(RdfStartDocument(handle, second.file()), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    capture.stop();
    // The first card was opened but never ended: only what was flushed at its start left.
    auto ids = outputOf(Job(), first.bytes()).ids();
    EXPECT_EQ(ids, (std::vector<uint32_t>{0}));
    EXPECT_EQ(cmdstream::decodePackets(second.bytes()).size(), 0u);
}

TEST(JobStream, APageWhoseSideFailsToStartSendsNoPanelsOfIt) {
    MemoryStream out;
    StderrCapture capture;
    capture.allowErrors();
    InternalApiHandle* handle = startedDocument(out);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Card", "Size", "CR99"), 0);
    EXPECT_NE(RdfStartPage(handle, nullptr), 0);
    EXPECT_EQ(RdfEndPage(handle), 0);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Card", "Size", "CR80"), 0);
    ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    capture.stop();
    auto ids = outputOf(Job(), out.bytes()).ids();
    ASSERT_GE(ids.size(), 4u);
    // The failed page's card is closed without panels; the next card carries its panels.
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4),
              (std::vector<uint32_t>{0, 1, 99, 0}));
    EXPECT_EQ(countOf(ids, 99), 2u);
    EXPECT_GE(countOf(ids, 15), 1u);
}

TEST(JobStream, ACardWhoseOpeningFailsIsNeitherWrittenNorEnded) {
    MemoryStream out;
    StderrCapture capture;
    capture.allowErrors();
    InternalApiHandle* handle = startedDocument(
        out, {{"Lamination", "Side", "FrontSide"}, {"Lamination2", "Type", "ClearFilm"}});
    ASSERT_EQ(RdfSetPropertyValue(handle, "Lamination1", "Type", "NoSuchLaminate"), 0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), static_cast<int>(ERROR_PROP_LAMINATE_NOT_FOUND.code));
    EXPECT_EQ(RdfEndPage(handle), 0);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Lamination1", "Type", "Veltrax_06"), 0);
    ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    capture.stop();
    auto ids = outputOf(Job(), out.bytes()).ids();
    EXPECT_EQ(countOf(ids, 0), 1u);
    EXPECT_EQ(countOf(ids, 4), 1u);
    EXPECT_EQ(countOf(ids, 21), 1u);
    EXPECT_EQ(countOf(ids, 99), 1u);
}

TEST(JobStream, APanelThatCannotBeSentFailsThePageAsAGeneralError) {
    // A model whose resin black panels carry a panel id the printer does not take.
    std::string models = sampleModelsText();
    const std::string resin = "composition=\"Resin\" device_id=\"4\"";
    for (size_t at = models.find(resin); at != std::string::npos; at = models.find(resin, at)) {
        models.replace(at, resin.size(), "composition=\"Resin\" device_id=\"8\"");
    }
    InternalApiHandle* handle = nullptr;
    ASSERT_EQ(RdfCreateHandle(&handle, models.c_str(), kDirectModel), 0);
    MemoryStream out;
    ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionX", "300"), 0);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", "300"), 0);
    ASSERT_EQ(RdfStartDocument(handle, out.file()), 0);
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), static_cast<int>(ERROR_GENERAL.code));
    const std::string log = capture.text();
    // Logged with its own code where the panel failed, then passed on as a general failure.
    const std::string what = RdfException(ERROR_INVALID_ARGUMENT).what();
    EXPECT_EQ(log, "CRIT: Caught exception " + what + " , error code: e0000021\n" +
                       "CRIT: Caught exception " + what + " , error code: e0000000\n" +
                       "CRIT: Caught exception " + what + " , error code: e0000000\n" +
                       "RdfEndPage ExitCode: e0000000\n");
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
}

TEST(JobStream, ASecondEndPageAfterACardEndsChangesNothing) {
    // A cancel between two pages ends the page once more before the document ends.
    for (const char* dualSided : {"false", "true"}) {
        MemoryStream out;
        StderrCapture capture;
        InternalApiHandle* handle = startedDocument(out, {{"DeviceOptions", "DualSided", dualSided},
                                                          {"Hidden", "ResolutionX", "300"},
                                                          {"Hidden", "ResolutionY", "300"}});
        const int pagesPerCard = std::string(dualSided) == "true" ? 2 : 1;
        for (int page = 0; page < pagesPerCard; ++page) {
            ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
            writePage(handle, Page());
            EXPECT_EQ(RdfEndPage(handle), 0);
        }
        const Bytes oneCard = out.bytes();
        EXPECT_EQ(RdfEndPage(handle), 0);
        EXPECT_EQ(RdfEndDocument(handle), 0);
        EXPECT_EQ(RdfDestroyHandle(handle), 0);
        capture.stop();
        EXPECT_EQ(out.bytes(), oneCard) << dualSided;
    }
}

TEST(JobStream, AFailedFirstPageOfADuplexCardLeavesItsSecondPagePrinted) {
    MemoryStream out;
    StderrCapture capture;
    capture.allowErrors();
    InternalApiHandle* handle = startedDocument(out, {{"DeviceOptions", "DualSided", "true"},
                                                      {"Hidden", "ResolutionX", "300"},
                                                      {"Hidden", "ResolutionY", "0"}});
    EXPECT_EQ(RdfStartPage(handle, nullptr), static_cast<int>(ERROR_INVALID_ARGUMENT.code));
    EXPECT_EQ(RdfEndPage(handle), 0);
    ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", "300"), 0);
    // The second page is still the back of the first card, as the pages alternate.
    ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    // The next card starts on its front.
    ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    capture.stop();
    const JobOutput output = outputOf(Job(), out.bytes());
    auto ids = output.ids();
    EXPECT_EQ(countOf(ids, 0), 2u);
    EXPECT_EQ(countOf(ids, 99), 2u);
    const auto& panels = output.panels;
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front().side, 2);
    EXPECT_EQ(panels.back().side, 1);
}

TEST(JobStream, AnEndPageBeforeAnyPageLeavesTheDuplexOrder) {
    MemoryStream out;
    StderrCapture capture;
    InternalApiHandle* handle = startedDocument(out, {{"DeviceOptions", "DualSided", "true"},
                                                      {"Hidden", "ResolutionX", "300"},
                                                      {"Hidden", "ResolutionY", "300"}});
    EXPECT_EQ(RdfEndPage(handle), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(RdfStartPage(handle, nullptr), 0);
        writePage(handle, Page());
        EXPECT_EQ(RdfEndPage(handle), 0);
    }
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    capture.stop();
    const JobOutput output = outputOf(Job(), out.bytes());
    auto ids = output.ids();
    EXPECT_EQ(countOf(ids, 0), 1u);
    EXPECT_EQ(countOf(ids, 99), 1u);
    const auto& panels = output.panels;
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front().side, 1);
    EXPECT_EQ(panels.back().side, 2);
}

namespace {

// A document whose first page the core refuses at its start for `settings`, with a CRIT line
// holding `crit`; then `mend` is set and a second page prints. Gives the job's output.
JobOutput refusedPageThenAGoodOne(const std::vector<Setting>& settings, const std::string& crit,
                                  const Setting& mend) {
    MemoryStream out;
    StderrCapture capture;
    capture.allowErrors();
    InternalApiHandle* handle = startedDocument(out, settings);
    EXPECT_EQ(RdfStartPage(handle, nullptr), static_cast<int>(ERROR_INVALID_ARGUMENT.code));
    const std::string log = capture.text();
    EXPECT_NE(log.find("CRIT: " + crit), std::string::npos) << log;
    StderrCapture again;
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfSetPropertyValue(handle, mend.category.c_str(), mend.property.c_str(),
                                  mend.value.c_str()),
              0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
    writePage(handle, Page());
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    again.stop();
    capture.stop();
    return outputOf(Job(), out.bytes());
}

} // namespace

TEST(JobStream, ACardSideTooLongForAPanelHeaderIsRefusedBeforeItIsImaged) {
    // A CR80 card at 20000 dpi down the card is 67401 lines; a panel header counts 65535.
    const JobOutput output = refusedPageThenAGoodOne(
        {{"Hidden", "ResolutionX", "300"}, {"Hidden", "ResolutionY", "20000"}},
        "Card side of 67401 lines at a vertical resolution of 20000 dpi",
        {"Hidden", "ResolutionY", "300"});
    auto ids = output.ids();
    // The refused page's card is closed without panels; the next card prints, and every panel
    // header announces the lines its records carry (the decoder checks).
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4),
              (std::vector<uint32_t>{0, 1, 99, 0}));
    EXPECT_EQ(countOf(ids, 99), 2u);
    EXPECT_FALSE(output.panels.empty());
}

TEST(JobStream, AHorizontalResolutionThePrinterCannotTakeIsRefusedBeforeACardOpens) {
    // The imaging would manage 900 and 1200 dpi; the printer's lines are 300 or 600 dpi.
    for (const std::string resolution : {"900", "1200", "150"}) {
        SCOPED_TRACE(resolution);
        const JobOutput output = refusedPageThenAGoodOne(
            {{"Hidden", "ResolutionX", resolution}, {"Hidden", "ResolutionY", "300"}},
            "ResolutionX is " + resolution + " dpi, the printer takes lines of 300 or 600 dpi only",
            {"Hidden", "ResolutionX", "300"});
        // Nothing of the refused page is written; the next page is one whole card.
        auto ids = output.ids();
        EXPECT_EQ(countOf(ids, 0), 1u);
        EXPECT_EQ(countOf(ids, 99), 1u);
        EXPECT_FALSE(output.panels.empty());
    }
}

namespace {

// The pages through the flat API; the page numbered `failing` (from 0) fails at its end, as a
// heat-history parameter of 0 makes it.
JobOutput runJobWhosePageFailsAtItsEnd(const std::vector<Setting>& settings, int failing,
                                       const std::vector<Page>& jobPages) {
    Job job;
    job.settings = settings;
    job.pages = jobPages;
    for (size_t page = 0; page < job.pages.size(); ++page) {
        const bool fails = static_cast<int>(page) == failing;
        // The side reads its settings when it starts.
        job.pages[page].settings.push_back(
            {"HeatHistoryStandard", "ThermalHistoryCompDen", fails ? "0" : "1"});
        job.pages[page].endPageResult = fails ? static_cast<int>(ERROR_PROP_NOT_FOUND.code) : 0;
    }
    return runJob(job);
}

// The sections of each card: from a section 0 up to and including the next section 99.
std::vector<std::vector<Section>> cardsOf(const std::vector<Section>& sections) {
    std::vector<std::vector<Section>> cards;
    for (const Section& s : sections) {
        if (s.id == 0) {
            cards.emplace_back();
        }
        if (!cards.empty()) {
            cards.back().push_back(s);
        }
    }
    return cards;
}

// The panels one page makes on one side, sent from a ribbon of their own.
std::vector<ExpectedPanel> expectedPanelsOfPage(const Job& job, const Page& page, bool back) {
    static const std::string models = sampleModelsText();
    PropertiesSetup setup(job.model, models);
    auto props = jobSnapshot(job, setup);
    CardSide side;
    side.startCardSide(props, back);
    writePageLines(job, page, [&](PrintLine* line) { side.writePrintLine(line); });
    side.finalizeProcessing();
    Ribbon ribbon;
    ribbon.startRibbon(props);
    ribbon.addCardSide(&side);
    std::vector<ExpectedPanel> panels;
    collectPanels(ribbon, job, panels);
    return panels;
}

} // namespace

// A page that fails at its end still takes its side: its card is ended without it, and the later
// pages keep their sides and cards.
TEST(JobStream, ADuplexPageThatFailsAtItsEndKeepsTheLaterPagesOnTheirSides) {
    struct Printed {
        size_t page;
        bool back;
    };
    struct Case {
        int failing;
        // Per card, the side of every panel it carries (the failed side sends none).
        std::vector<int> cardSides;
        // The pages that reach the stream, in the order of their panels, and their sides.
        std::vector<Printed> printed;
    };
    const Case cases[] = {
        // Card 1: page 1 failed on the front, page 2 on the back. Card 2: page 3 on the front,
        // ended by the end of the document.
        {0, {2, 1}, {{1, true}, {2, false}}},
        // Card 1: page 1 on the front, page 2 failed on the back. Card 2: page 3 on the front.
        {1, {1, 1}, {{0, false}, {2, false}}},
    };
    const std::vector<Page> jobPages = pages(3);
    for (const Case& c : cases) {
        const JobOutput output = runJobWhosePageFailsAtItsEnd(
            {{"DeviceOptions", "DualSided", "true"}}, c.failing, jobPages);
        auto cards = cardsOf(output.sections);
        ASSERT_EQ(cards.size(), 2u) << c.failing;
        for (size_t card = 0; card < cards.size(); ++card) {
            auto ids = sectionSequence(cards[card]);
            ASSERT_GE(ids.size(), 4u);
            EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 3),
                      (std::vector<uint32_t>{0, 1, 15}))
                << c.failing << ", card " << card;
            EXPECT_EQ(ids.back(), 99u) << c.failing << ", card " << card;
            auto panels = cmdstream::decodePanels(cards[card], false, 768);
            ASSERT_FALSE(panels.empty());
            for (const DecodedPanel& panel : panels) {
                EXPECT_EQ(panel.side, c.cardSides[card]) << c.failing << ", card " << card;
            }
        }
        // The printed pages carry their own images.
        Job job;
        job.settings = {{"DeviceOptions", "DualSided", "true"}};
        std::vector<ExpectedPanel> expected;
        for (const Printed& p : c.printed) {
            auto panels = expectedPanelsOfPage(job, jobPages[p.page], p.back);
            expected.insert(expected.end(), panels.begin(), panels.end());
        }
        expectPanelsEqual(output.panels, expected);
    }
}

TEST(JobStream, ASingleSidedPageThatFailsAtItsEndEndsItsCardWithoutPanels) {
    auto ids = runJobWhosePageFailsAtItsEnd({}, 0, pages(2)).ids();
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4),
              (std::vector<uint32_t>{0, 1, 99, 0}));
    EXPECT_EQ(countOf(ids, 0), 2u);
    EXPECT_EQ(countOf(ids, 99), 2u);
    EXPECT_GE(countOf(ids, 15), 1u);
}

// Without DualSided the split options do not share the ribbon between the sides, so each side
// keeps every panel and goes in a ribbon of its own.
TEST(JobStream, SplitRibbonWithBackOnFrontButWithoutDualSidedSendsEachSideWhole) {
    Job job;
    job.settings = {{"DeviceOptions", "BackOnFront", "true"},
                    {"DeviceOptions", "SplitRibbon", "true"},
                    {"DeviceOptions", "RibbonType", "YMCKOK"}};
    job.pages = pages(2);
    const JobOutput output = runJob(job);
    const auto& decoded = output.panels;
    expectPanelsEqual(decoded, expectedPanels(job, true, false, true));
    EXPECT_EQ(decoded.front().side, 1);
    EXPECT_EQ(decoded.back().side, 2);
    EXPECT_EQ(countOf(output.ids(), 0), 1u);
}

// A page of one colour must give each dye panel one heat value across the card, not a pattern
// of extremes: the heat-history correction of the sample models has to settle on it.
TEST(JobStream, UniformColourGivesUniformDyePanels) {
    for (const char* mode : {"Standard", "Best", "Fast"}) {
        Job job;
        Page page;
        page.lines = 120;
        page.uniform = {13, 148, 178};
        page.settings = {{"DeviceOptions", "Printmode", mode}};
        job.pages = {page};
        const JobOutput output = runJob(job);
        ASSERT_GE(output.panels.size(), 3u) << mode;
        for (size_t p = 0; p < 3; ++p) {
            const Bytes& line = output.panels[p].lines.at(100);
            // The card's columns, away from the few columns at each end of the head line that
            // the correction treats as edges.
            const size_t from = 150, to = 600;
            std::map<uint8_t, size_t> counts;
            for (size_t x = from; x < to; ++x) {
                ++counts[line[x]];
            }
            const auto most =
                std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            size_t near = 0;
            for (size_t x = from; x < to; ++x) {
                near += std::abs(int(line[x]) - int(most->first)) <= 2 ? 1 : 0;
            }
            EXPECT_GE(near, (to - from) * 98 / 100) << mode << ", panel " << p;
            EXPECT_GT(most->first, 0) << mode << ", panel " << p;
        }
    }
}

// A card is opened at the resolution of its first page and its header announces that line width:
// a second side at another resolution is refused at its start, and a card whose resolution has
// changed by its end is closed without panels. Either is an error of its call, and the next card
// prints as usual.
TEST(JobStream, ACardIsSentOnlyAtTheResolutionItWasOpenedAt) {
    const int refused = static_cast<int>(ERROR_INVALID_ARGUMENT.code);
    const std::vector<Setting> highResolution = {{"Hidden", "ResolutionX", "600"},
                                                 {"Hidden", "ResolutionY", "600"}};
    const std::vector<Setting> lowResolution = {{"Hidden", "ResolutionX", "300"},
                                                {"Hidden", "ResolutionY", "300"}};
    const auto set = [](InternalApiHandle* handle, const std::vector<Setting>& settings) {
        for (const Setting& s : settings) {
            EXPECT_EQ(RdfSetPropertyValue(handle, s.category.c_str(), s.property.c_str(),
                                          s.value.c_str()),
                      0);
        }
    };
    struct Case {
        const char* what;
        bool duplex;
        bool restoredBeforeTheEnd; // the resolution set back before the card ends
        int endResult;
        std::vector<uint32_t> firstCard; // its sections, each run of line records once
        const char* crit;
    };
    const Case cases[] = {
        {"a back side at 600 dpi",
         true,
         false,
         refused,
         {0, 1, 99},
         "Side at 600x600 dpi on a card opened at 300x300 dpi"},
        {"a back side at 600 dpi, then 300 dpi again",
         true,
         true,
         0,
         {0, 1, 15, 16, 15},
         "Side at 600x600 dpi on a card opened at 300x300 dpi"},
        {"600 dpi set within the page",
         false,
         false,
         refused,
         {0, 1, 99},
         "Card opened at 300x300 dpi ends at 600x600 dpi"},
    };
    for (const Case& c : cases) {
        MemoryStream out;
        StderrCapture capture;
        capture.allowErrors();
        InternalApiHandle* handle = startedDocument(
            out, c.duplex ? std::vector<Setting>{{"DeviceOptions", "DualSided", "true"}}
                          : std::vector<Setting>{});
        set(handle, lowResolution);
        EXPECT_EQ(RdfStartPage(handle, nullptr), 0) << c.what;
        writePage(handle, Page());
        if (c.duplex) {
            EXPECT_EQ(RdfEndPage(handle), 0) << c.what;
            set(handle, highResolution);
            EXPECT_EQ(RdfStartPage(handle, nullptr), refused) << c.what;
        } else {
            set(handle, highResolution);
        }
        if (c.restoredBeforeTheEnd) {
            set(handle, lowResolution);
        }
        EXPECT_EQ(RdfEndPage(handle), c.endResult) << c.what;
        // The next card.
        set(handle, lowResolution);
        EXPECT_EQ(RdfStartPage(handle, nullptr), 0) << c.what;
        writePage(handle, Page());
        EXPECT_EQ(RdfEndPage(handle), 0) << c.what;
        EXPECT_EQ(RdfEndDocument(handle), 0) << c.what;
        EXPECT_EQ(RdfDestroyHandle(handle), 0);
        capture.stop();
        EXPECT_NE(capture.text().find(std::string("CRIT: ") + c.crit), std::string::npos)
            << c.what << capture.text();
        // Every panel line has the width of its card's header (the decoder checks).
        const JobOutput output = outputOf(Job(), out.bytes());
        const auto cards = cardsOf(output.sections);
        ASSERT_EQ(cards.size(), 2u) << c.what;
        auto first = sectionSequence(cards[0]);
        first.resize(std::min(first.size(), c.firstCard.size()));
        EXPECT_EQ(first, c.firstCard) << c.what;
        for (const DecodedPanel& panel : cmdstream::decodePanels(cards[0], false, 768)) {
            EXPECT_EQ(panel.side, 1) << c.what;
        }
        EXPECT_FALSE(cmdstream::decodePanels(cards[1], false, 768).empty()) << c.what;
    }
}
