// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandStreamDecoder.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "RdfException.h"
#include "SPacket.h"
#include "SnapshotBuilder.h"

using cmdstream::Bytes;
using cmdstream::readU16LE;
using cmdstream::Section;
using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// The model name passed to every SnapshotBuilder in this file.
const char kDirectModel[] = "Ostravine CP40";

// The sample model's media, with the laminates that its settings load.
SnapshotBuilder snapshot() {
    // Read once and kept for every test in this file.
    static const std::string models = sampleModelsText();
    SnapshotBuilder media(kDirectModel, models);
    // Both laminate types are set because laminating with no laminate loaded throws, as the last
    // check of LaminationSideCodesAndSpeed shows.
    media.set(C::Lamination1, P::Type, "ClearFilm").set(C::Lamination2, P::Type, "ClearFilm");
    return media;
}

// Runs the writer on a fresh packet stream refreshed from `props` and returns its sections.
template <typename Writer>
std::vector<Section> sectionsWritten(const boost::shared_ptr<Properties>& props, Writer write) {
    MemoryStream out;
    {
        // The packet lives in its own scope, so it is destroyed before the bytes are read.
        // initProperties runs before the writer so the section takes its values from props. The
        // final flush pushes out any bytes still held.
        SPacket packet(out.file());
        packet.initMessageSystem();
        packet.initProperties(props);
        write(packet);
        packet.flushMessageSystem(false);
    }
    return cmdstream::decodeSections(out.bytes());
}

uint16_t field(const Section& section, unsigned offset) {
    // Offsets count from the start of the section, including its 8-byte id and length header, so 8
    // is subtracted. Offset 8 reads the first two payload bytes.
    return readU16LE(section.payload.data() + offset - 8);
}

// One expected 16-bit value, at an offset counted as in field().
struct FieldCase {
    unsigned offset;
    uint16_t value;
};

void expectFields(const Section& section, const std::vector<FieldCase>& fields) {
    for (const FieldCase& f : fields) {
        // The offset is streamed on failure so the wrong field is named.
        EXPECT_EQ(field(section, f.offset), f.value) << "offset " << f.offset;
    }
}

} // namespace

TEST(JobSections, StartOfJobTravelsInAFlushPacketOfItsOwn) {
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        packet.sendStartOfPrintJob();
    }
    // Kind Vs, version 1 and length 8, then an empty section (id 0, length 0), then the trailer.
    EXPECT_EQ(out.bytes(), (Bytes{'V', 's', 1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'e', 'P'}));
}

TEST(JobSections, JobInformationCarriesTheJobSettings) {
    auto props = snapshot()
                     .set(C::DeviceOptions, P::RibbonType, "YMCKO")
                     .set(C::DeviceOptions, P::TransferFilmType, "Holographic")
                     .set(C::DeviceOptions, P::DisablePrinting, true)
                     .set(C::ImagePosition, P::Horizontal, 10)
                     .set(C::Hidden, P::ResolutionX, 600u)
                     .set(C::Hidden, P::Technology, "ReverseImaging")
                     .set(C::Card, P::Hopper, "Hopper2")
                     .set(C::Card, P::Thickness, 45u)
                     .build();
    auto sections = sectionsWritten(props, [](SPacket& p) { p.sendJobInformationSection(); });
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, 1u);
    // 52 bytes are the 26 two-byte fields at offsets 8 to 58.
    EXPECT_EQ(sections[0].length, 52u);
    // Some values trace to the settings. Hopper2 gives 2 at offset 30 and thickness 45 appears at
    // 40. 600 dpi gives 1536 at 22, the raw line size LineCompressor uses at 600, and
    // ReverseImaging gives 1 at 38.
    expectFields(sections[0],
                 {{8, 46},    {10, 1}, {12, 0},  {14, 7}, {16, 0}, {18, 65496}, {20, 0},
                  {22, 1536}, {24, 1}, {26, 0},  {28, 0}, {30, 2}, {32, 0},     {34, 0},
                  {36, 2},    {38, 1}, {40, 45}, {42, 0}, {44, 1}, {46, 1},     {48, 0},
                  {50, 0},    {52, 0}, {54, 1},  {56, 0}, {58, 0}});
}

TEST(JobSections, JobInformationDefaultsAndOtherResolutions) {
    struct Case {
        unsigned resolutionX;
        const char* hopper;
        uint16_t lineWidth, flag, hopperCode;
    } cases[] = {{400, "Hopper1", 768, 0, 1}, {300, "FirstAvailable", 768, 0, 0}};
    for (const Case& c : cases) {
        auto props = snapshot()
                         .set(C::Hidden, P::ResolutionX, c.resolutionX)
                         .set(C::Card, P::Hopper, c.hopper)
                         .set(C::Hidden, P::Technology, "DirectToCard")
                         .build();
        auto sections = sectionsWritten(props, [](SPacket& p) { p.sendJobInformationSection(); });
        expectFields(sections.at(0),
                     {{22, c.lineWidth}, {54, c.flag}, {30, c.hopperCode}, {38, 0}});
    }
    // A snapshot without any of the settings: the defaults.
    auto bare = boost::shared_ptr<Properties>(new Properties());
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        // An empty Properties has no model. The defaults include a line width of 768 at 22, hopper
        // 0 at 30 and 30 at offset 40, where the first test had its thickness of 45.
        packet.initProperties(bare);
        packet.sendJobInformationSection();
        packet.flushMessageSystem(false);
    }
    auto sections = cmdstream::decodeSections(out.bytes());
    expectFields(sections.at(0),
                 {{14, 8}, {18, 0}, {22, 768}, {30, 0}, {36, 0}, {38, 0}, {40, 30}, {46, 0}});
}

TEST(JobSections, FilmSettings) {
    auto props = snapshot()
                     .set(C::ImageTransfer, P::Temperature, 171.9)
                     .set(C::Lamination, P::Side, "None")
                     .set(C::Flattener, P::Enabled, true)
                     .set(C::Flattener, P::TemperatureOffset, -3)
                     .set(C::Flattener, P::DwellTimeOffset, 7)
                     .set(C::Flattener, P::Delay, 12u)
                     .build();
    auto sections = sectionsWritten(props, [](SPacket& p) { p.sendIntFilmSettingsSection(); });
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, 3u);
    // 18 bytes are the nine fields at offsets 8 to 24.
    EXPECT_EQ(sections[0].length, 18u);
    // 171.9 is stored as 171 at offsets 10 and 12, with the fraction dropped. The flattener's
    // enabled flag gives 1 at 14. Its offset of -3 is 65533, the 16-bit two's-complement form.
    expectFields(
        sections[0],
        {{8, 12}, {10, 171}, {12, 171}, {14, 1}, {16, 65533}, {18, 7}, {20, 12}, {22, 0}, {24, 0}});

    auto laminated = snapshot().set(C::Lamination, P::Side, "FrontSide").build();
    sections = sectionsWritten(laminated, [](SPacket& p) { p.sendIntFilmSettingsSection(); });
    // With FrontSide lamination, offset 10 reads 175 and offsets 12 and 14 drop to 0.
    expectFields(sections.at(0), {{10, 175}, {12, 0}, {14, 0}});
}

TEST(JobSections, StandardLaminationLayout) {
    auto props = snapshot()
                     .set(C::Lamination, P::Side, "BothSides")
                     .set(C::DeviceOptions, P::BackOnFront, true)
                     .set(C::Lamination, P::DwellTime, 40.0)
                     .set(C::Lamination, P::Position, 5)
                     .set(C::Lamination1, P::Temperature, 1305.0)
                     .set(C::Lamination2, P::Temperature, 1490.0)
                     .set(C::Lamination1, P::Type, "Veltrax_06")
                     .set(C::Lamination2, P::Type, "Veltrax_10")
                     .build();
    auto sections = sectionsWritten(props, [](SPacket& p) {
        // true writes section 4 and false writes section 21. Both carry the same 20-field layout
        // of 40 bytes.
        p.sendLaminationSectionExtended(true);
        p.sendLaminationSectionExtended(false);
    });
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, 4u);
    EXPECT_EQ(sections[1].id, 21u);
    for (const Section& s : sections) {
        EXPECT_EQ(s.length, 40u);
        // The fields form two halves starting at offsets 8 and 26, each beginning with 16. The
        // temperatures 1305 and 1490 appear as 130 and 149, with the last digit dropped. Dwell 40
        // gives speed 244 at 18 and 36, and position 5 appears as 65531, which is -5 in 16 bits.
        expectFields(s,
                     {{8, 16},     {10, 1},   {12, 0},     {14, 3}, {16, 3}, {18, 244}, {20, 130},
                      {22, 65531}, {24, 0},   {26, 16},    {28, 1}, {30, 0}, {32, 4},   {34, 0},
                      {36, 244},   {38, 149}, {40, 65531}, {42, 0}, {44, 0}, {46, 0}});
    }
}

TEST(JobSections, LaminationSideCodesAndSpeed) {
    struct Case {
        const char* side;
        bool backOnFront;
        double dwell;
        uint16_t sideCode, speed;
    } cases[] = {{"FrontSide", false, 20.0, 1, 488},     {"FrontSide", true, 20.0, 2, 488},
                 {"BackSide", false, 20.0, 2, 488},      {"BackSide", true, 20.0, 1, 488},
                 {"OppositeSides", false, 20.0, 4, 488}, {"BothSides", true, 40.0, 3, 244},
                 {"FrontSide", false, 0.0, 1, 488},      {"FrontSide", false, -5.0, 1, 488}};
    for (const auto& c : cases) {
        auto props = snapshot()
                         .set(C::Lamination, P::Side, c.side)
                         .set(C::DeviceOptions, P::BackOnFront, c.backOnFront)
                         .set(C::Lamination, P::DwellTime, c.dwell)
                         .build();
        auto sections =
            sectionsWritten(props, [](SPacket& p) { p.sendLaminationSectionExtended(true); });
        ASSERT_EQ(sections.size(), 1u) << c.side;
        expectFields(sections[0], {{16, c.sideCode}, {18, c.speed}, {36, c.speed}});
    }
    auto none = snapshot().set(C::Lamination, P::Side, "None").build();
    // Without a laminate to load, laminating fails rather than sending a made-up device id.
    auto unloaded = SnapshotBuilder(kDirectModel, sampleModelsText())
                        .set(C::Lamination, P::Side, "FrontSide")
                        .build();
    // The writer does nothing, so the exception comes from the packet setup or flush with a
    // FrontSide lamination and no laminate type set.
    EXPECT_THROW(sectionsWritten(unloaded, [](SPacket&) {}), RdfException);
    // A side of None writes no section.
    EXPECT_TRUE(
        sectionsWritten(none, [](SPacket& p) { p.sendLaminationSectionExtended(true); }).empty());
}

TEST(JobSections, SolvaneLaminationLayout) {
    auto props = snapshot()
                     .set(C::Hidden, P::LaminatorDevice, "Solvane")
                     .set(C::Lamination1, P::Mode, "FirstAvailable")
                     .set(C::Lamination2, P::Mode, "Lam1")
                     .set(C::Lamination1, P::Temperature, 7.0)
                     .set(C::Lamination2, P::Temperature, -9.0)
                     .set(C::Lamination1, P::Position, 3)
                     .set(C::Lamination2, P::Position, -2)
                     .set(C::Lamination1, P::Type, "RegisteredFilm")
                     .set(C::Lamination2, P::Type, "HolographicFilm")
                     .build();
    auto sections =
        sectionsWritten(props, [](SPacket& p) { p.sendLaminationSectionSolvane(false); });
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, 21u);
    // Again two nine-field halves start at offsets 8 and 26. Position 3 shows as 65533 (-3) at 22,
    // position -2 as 2 at 40, and temperature 7.0 as 7 at 32.
    expectFields(sections[0], {{8, 16},
                               {10, 1},
                               {12, 0},
                               {14, 6},
                               {16, 1},
                               {18, 0},
                               {20, 20},
                               {22, 65533},
                               {24, 0},
                               {26, 16},
                               {28, 1},
                               {30, 1},
                               {32, 7},
                               {34, 0x200},
                               {36, 0},
                               {38, 65516},
                               {40, 2},
                               {42, 0}});
}

TEST(JobSections, SolvaneModeCodes) {
    const char* modes[] = {"Lam1", "Lam2", "FirstAvailable", "None"};
    // expected[m1][m2] holds the fields at offsets 16 and 34 for modes m1 and m2 of laminators 1
    // and 2. For example, Lam1 with Lam2 gives 0x100 and 1.
    const uint16_t expected[4][4][2] = {
        {{0x101, 0}, {0x100, 1}, {0x100, 2}, {0x100, 0}},
        {{1, 0x100}, {0, 0x101}, {2, 0x100}, {0, 0x100}},
        {{1, 0x200}, {0x200, 1}, {0x200, 2}, {0x200, 0}},
        {{1, 0}, {0, 1}, {2, 0}, {0, 0}},
    };
    for (int m1 = 0; m1 < 4; ++m1) {
        for (int m2 = 0; m2 < 4; ++m2) {
            auto props = snapshot()
                             .set(C::Hidden, P::LaminatorDevice, "Solvane")
                             .set(C::Lamination1, P::Mode, modes[m1])
                             .set(C::Lamination2, P::Mode, modes[m2])
                             .build();
            auto sections =
                sectionsWritten(props, [](SPacket& p) { p.sendLaminationSectionSolvane(true); });
            // With both modes None, no section is written at all.
            if (m1 == 3 && m2 == 3) {
                EXPECT_TRUE(sections.empty());
                continue;
            }
            ASSERT_EQ(sections.size(), 1u) << modes[m1] << "/" << modes[m2];
            EXPECT_EQ(field(sections[0], 16), expected[m1][m2][0]) << modes[m1] << "/" << modes[m2];
            EXPECT_EQ(field(sections[0], 34), expected[m1][m2][1]) << modes[m1] << "/" << modes[m2];
        }
    }
}

TEST(JobSections, ImageTransferSections) {
    const struct {
        double dwell;
        uint16_t speed;
    } cases[] = {{20.0, 300}, {20.9, 300}, {0.5, 0}, {7.0, 857}, {-20.0, 65236}};
    for (const auto& c : cases) {
        auto sections = sectionsWritten(snapshot().build(),
                                        [&](SPacket& p) { p.sendImageTransferSections(c.dwell); });
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[0].id, 17u);
        // Section 17 is the same ten bytes for every dwell time tried.
        EXPECT_EQ(sections[0].payload, (Bytes{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(sections[1].id, 18u);
        EXPECT_EQ(sections[1].length, 10u);
        expectFields(sections[1], {{8, 4}, {10, c.speed}, {12, 0}, {14, 0}, {16, 0}});
    }
}

TEST(JobSections, EndOfJobStartsAPacketOfItsOwn) {
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        const unsigned char pending[3] = {1, 2, 3};
        // Three bytes are left pending with no section header around them, and a nullptr written
        // count is accepted.
        packet.sendMessageData(pending, 3, nullptr);
        packet.sendEndofJobSection();
        packet.flushMessageSystem(false);
    }
    auto packets = cmdstream::decodePackets(out.bytes());
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(packets[1].kind, "Vg");
    // The end of job first flushes the three pending bytes as their own packet. It then comes as a
    // Vg packet holding section 99 with a 6-byte zero payload.
    EXPECT_EQ(packets[1].payload, (Bytes{99, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}
