// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommandStreamDecoder.h"
#include "ErrorDefinition.h"
#include "MemoryStream.h"
#include "PanelSectionWriter.h"
#include "PanelStreamDecoder.h"
#include "RdfException.h"
#include "SPacket.h"

using cmdstream::Bytes;
using cmdstream::DecodedPanel;

namespace {

// Panel lines held in memory, read as through a panel's cursor.
class LinesInMemory : public PanelLineSource {
public:
    // Owns the lines, taken by value; the cursor starts at the first line.
    explicit LinesInMemory(std::vector<Bytes> lines) : mLines(std::move(lines)) {}
    // Moves the cursor to a line index and counts the call, so a test can check how often the
    // writer restarts the panel.
    void rewind(int line) override {
        mCursor = static_cast<size_t>(line);
        ++mRewinds;
    }
    // Copies the next line into the caller's buffer and returns its length; past the last line it
    // returns 0 with done set. A line longer than size throws ERROR_BUFFER_TOO_SMALL instead of
    // being cut, which makes the whole panel fail.
    int nextLine(unsigned char* buffer, int size, bool* done) override {
        if (mCursor >= mLines.size()) {
            *done = true;
            return 0;
        }
        const Bytes& line = mLines[mCursor++];
        if (line.size() > static_cast<size_t>(size)) {
            throw RdfException(ERROR_BUFFER_TOO_SMALL);
        }
        std::copy(line.begin(), line.end(), buffer);
        *done = false;
        return static_cast<int>(line.size());
    }
    int rewinds() const { return mRewinds; }

private:
    std::vector<Bytes> mLines;
    size_t mCursor = 0;
    int mRewinds = 0;
};

// Both views of one written stream: the raw packets and the panels decoded from their joined
// payloads.
struct Written {
    std::vector<cmdstream::Packet> packets;
    std::vector<DecodedPanel> panels;
};

// Writes one panel from firstLine on, with fixed header fields and after optional pending bytes,
// then decodes the stream back. The raw line width follows the resolution: 1536 bytes at 600 and
// 768 at any other value.
Written writePanel(std::vector<Bytes> lines, int firstLine, bool retransfer, unsigned resolution,
                   const Bytes& pending = {}) {
    MemoryStream out;
    {
        SPacket packet(out.file());
        packet.initMessageSystem();
        // The pending bytes sit in the packet buffer when the panel starts, so a test can see
        // whether the panel header opens a packet of its own.
        if (!pending.empty()) {
            packet.sendMessageData(pending.data(), static_cast<unsigned>(pending.size()), nullptr);
        }
        PanelHeader header;
        header.panelIndex = 3;
        header.side = 2;
        header.panelId = 4;
        header.heatCode = 65535;
        header.topOfForm = 40;
        LinesInMemory source(std::move(lines));
        writePanelSections(packet, header, source, firstLine, LineCompressor(resolution),
                           retransfer);
        // writePanelSections rewinds the source exactly twice for one panel.
        EXPECT_EQ(source.rewinds(), 2);
    }
    Written written;
    const Bytes stream = out.bytes();
    written.packets = cmdstream::decodePackets(stream);
    const size_t raw = resolution == 600 ? 1536 : 768;
    Bytes sectionBytes = cmdstream::joinPayloads(written.packets);
    // The pending bytes come first in the joined payloads and belong to no section, so they are
    // cut off before splitting.
    if (!pending.empty()) {
        sectionBytes.erase(sectionBytes.begin(),
                           sectionBytes.begin() + static_cast<long>(pending.size()));
    }
    written.panels = cmdstream::decodePanels(
        cmdstream::splitSections(sectionBytes, cmdstream::jobSectionSizers(retransfer, raw)),
        retransfer, raw);
    return written;
}

// Decoded lines always have the raw width, so a source line is compared after zero padding; for
// example, 700 bytes get 68 zeros at width 768.
Bytes padded(Bytes line, size_t width) {
    line.resize(width, 0);
    return line;
}

} // namespace

TEST(PanelSections, HeaderFieldsAndRecordsDecodeToThePanel) {
    std::vector<Bytes> lines;
    for (int y = 0; y < 20; ++y) {
        Bytes line(700);
        for (size_t x = 0; x < line.size(); ++x) {
            line[x] = static_cast<uint8_t>(y < 5 ? 0 : (x / (y % 7 + 1)) * 11);
        }
        lines.push_back(line);
    }
    for (bool retransfer : {false, true}) {
        Written written = writePanel(lines, 2, retransfer, 300);
        ASSERT_EQ(written.panels.size(), 1u);
        const DecodedPanel& panel = written.panels[0];
        EXPECT_EQ(panel.panelIndex, 3);
        EXPECT_EQ(panel.side, 2);
        EXPECT_EQ(panel.panelId, 4);
        EXPECT_EQ(panel.heatCode, 65535);
        EXPECT_EQ(panel.topOfForm, 40);
        // Starting at firstLine 2, the 20 lines give 18, and panel line i is source line i + 2.
        ASSERT_EQ(panel.lines.size(), 18u);
        for (size_t i = 0; i < panel.lines.size(); ++i) {
            EXPECT_EQ(panel.lines[i], padded(lines[i + 2], 768)) << i;
        }
        // Lines 2-4 are equal; lines of 5 upwards repeat with period 7 but never back to back.
        EXPECT_EQ(panel.recordRuns.front(), 3);
        // Up to 482 coded bytes the byte count equals the coded size. Each further 512 bytes or
        // part of them adds 10; for example, 1000 coded bytes give (1000 - 482 + 511) / 512 = 2,
        // so 1020.
        EXPECT_EQ(panel.byteCount,
                  panel.codedSize <= 482
                      ? panel.codedSize
                      : panel.codedSize + 10 * ((panel.codedSize - 482 + 511) / 512));
    }
}

TEST(PanelSections, ThreeHundredEqualLinesMakeTwoRecords) {
    // 300 equal lines of 0x33 from the first line on.
    Written written = writePanel(std::vector<Bytes>(300, Bytes(768, 0x33)), 0, false, 300);
    ASSERT_EQ(written.panels.size(), 1u);
    EXPECT_EQ(written.panels[0].lineCount, 300);
    // One record covers at most 256 equal lines, so 300 split into 256 and 44.
    EXPECT_EQ(written.panels[0].recordRuns, (std::vector<uint16_t>{256, 44}));
    // Two records of 10 header bytes and 12 coded bytes each.
    EXPECT_EQ(written.panels[0].byteCount, 44u);
}

TEST(PanelSections, TheHeaderStartsAPacketAndThePanelEndsOne) {
    const Bytes pending = {1, 2, 3, 4, 5};
    Written written = writePanel({Bytes(768, 1), Bytes(768, 2)}, 0, true, 300, pending);
    ASSERT_GE(written.packets.size(), 2u);
    // The five pending bytes leave alone in the first packet, so the panel header opens the
    // second.
    EXPECT_EQ(written.packets[0].payload, pending);
    EXPECT_EQ(cmdstream::readU32LE(written.packets[1].payload.data()), 15u);
    // The two lines differ, so each gets a record of its own.
    EXPECT_EQ(written.panels.at(0).recordRuns, (std::vector<uint16_t>{1, 1}));
}

TEST(PanelSections, HighResolutionLines) {
    // At 600 the raw width is 1536, and the 1300-byte line comes back with 236 zeros added.
    std::vector<Bytes> lines = {Bytes(1536, 9), Bytes(1536, 9), Bytes(1300, 7)};
    Written written = writePanel(lines, 0, false, 600);
    ASSERT_EQ(written.panels.size(), 1u);
    EXPECT_EQ(written.panels[0].lines.size(), 3u);
    EXPECT_EQ(written.panels[0].lines[2], padded(lines[2], 1536));
}

// However little of a line the panel gives, the record codes the whole raw line, the rest as
// zeros: no record is ever without coded bytes.
TEST(PanelSections, AnEmptyLineIsSentAsAWholeLineOfZeros) {
    Written written = writePanel({Bytes(), Bytes(768, 5)}, 0, false, 300);
    ASSERT_EQ(written.panels.size(), 1u);
    EXPECT_EQ(written.panels[0].lines, (std::vector<Bytes>{Bytes(768, 0), Bytes(768, 5)}));
    EXPECT_EQ(written.panels[0].recordRuns, (std::vector<uint16_t>{1, 1}));
}

TEST(PanelSections, ALineWiderThanTheRawBufferFails) {
    // 769 bytes exceed the 768-byte line at 300, so the source throws and the writer lets the
    // RdfException through.
    EXPECT_THROW(writePanel({Bytes(769, 1)}, 0, false, 300), RdfException);
}

TEST(PanelSections, TopOfFormByPanelKind) {
    // Each case gives the top of form as a 16-bit value, so a negative result appears as its two's
    // complement; for example, 65524 is -12.
    struct Case {
        int panelId;
        bool retransfer;
        int firstLine;
        int horizontal;
        unsigned resolutionY;
        uint16_t expected;
    } cases[] = {
        {1, false, 120, 0, 300, 400},   {4, false, 120, 20, 600, 166},
        {13, false, 0, 10, 300, 65503}, // negative distance, sent as two's complement
        {6, false, 120, 0, 300, 0},     {2, true, 120, 10, 300, 40},
        {7, true, 120, 10, 300, 0},     {12, true, 0, -3, 0, 65524},
    };
    for (const Case& c : cases) {
        // The id is classified first; NoTopOfForm ids give 0 both direct to card and in
        // retransfer.
        EXPECT_EQ(panelTopOfForm(classifyPanelId(c.panelId), c.retransfer, c.firstLine,
                                 c.horizontal, c.resolutionY),
                  c.expected)
            << c.panelId << " " << c.firstLine;
    }
    // A top-of-form panel direct to card with vertical resolution 0 throws, while the retransfer
    // case with id 12 and resolution 0 above does not.
    EXPECT_THROW(panelTopOfForm(PanelIdKind::TopOfForm, false, 10, 0, 0), RdfException);
}

TEST(PanelSections, PanelIdKinds) {
    // Ids 0, 8 and 14 are invalid, 1 to 3 are blendable, 4, 5, 12 and 13 take a top of form, and
    // 6, 7 and 9 to 11 take none.
    const PanelIdKind expected[] = {PanelIdKind::Invalid,
                                    PanelIdKind::BlendableTopOfForm,
                                    PanelIdKind::BlendableTopOfForm,
                                    PanelIdKind::BlendableTopOfForm,
                                    PanelIdKind::TopOfForm,
                                    PanelIdKind::TopOfForm,
                                    PanelIdKind::NoTopOfForm,
                                    PanelIdKind::NoTopOfForm,
                                    PanelIdKind::Invalid,
                                    PanelIdKind::NoTopOfForm,
                                    PanelIdKind::NoTopOfForm,
                                    PanelIdKind::NoTopOfForm,
                                    PanelIdKind::TopOfForm,
                                    PanelIdKind::TopOfForm,
                                    PanelIdKind::Invalid};
    for (int id = 0; id <= 14; ++id) {
        EXPECT_EQ(classifyPanelId(id), expected[id]) << id;
    }
    // An id below the table is invalid too.
    EXPECT_EQ(classifyPanelId(-1), PanelIdKind::Invalid);
}
