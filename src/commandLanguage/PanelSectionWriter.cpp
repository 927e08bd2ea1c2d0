// SPDX-License-Identifier: Apache-2.0
#include "PanelSectionWriter.h"

#include <vector>

#include "ErrorDefinition.h"
#include "LineRecordSection.h"
#include "Logging.h"
#include "RdfException.h"
#include "SPacket.h"
#include "SectionBuilder.h"

namespace {

constexpr uint32_t kPanelHeaderSection = 15;
constexpr uint32_t kPanelHeaderLength = 22;

// The line record header is id, length field and line count (10 bytes), plus the two extra bytes
// on retransfer printers; this must match sendLineRecord, or the announced byte count differs from
// what is sent.
int lineRecordHeaderSize(bool retransfer) {
    return retransfer ? 12 : 10;
}

// The two working buffers of a panel, for this call only.
std::vector<unsigned char> allocateLineBuffers(const LineCompressor& compressor) {
    try {
        // One allocation holds both working buffers, `a` first and `b` right after it; they are
        // released on return or on a throw. An allocation failure is logged and rethrown as
        // ERROR_BAD_ALLOC.
        return std::vector<unsigned char>(2 * static_cast<size_t>(compressor.getBufferSize()));
    } catch (const std::exception& e) {
        RDF_LOG("Caught exception %s , error code: %x", e.what(), RdfException::getErrorCode(e));
        throw RdfException(ERROR_BAD_ALLOC);
    }
}

} // namespace

PanelIdKind classifyPanelId(int panelId) {
    switch (panelId) {
    case 1:
    case 2:
    case 3:
        return PanelIdKind::BlendableTopOfForm;
    case 4:
    case 5:
    case 12:
    case 13:
        return PanelIdKind::TopOfForm;
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
        return PanelIdKind::NoTopOfForm;
    default:
        // Id 8 has no case and falls here with every id outside 1-13.
        return PanelIdKind::Invalid;
    }
}

uint16_t panelTopOfForm(PanelIdKind kind, bool retransfer, int firstLine, int horizontal,
                        unsigned resolutionY) {
    int64_t topOfForm;
    if (retransfer) {
        topOfForm = 4 * static_cast<int64_t>(horizontal);
    } else {
        if (resolutionY == 0) {
            RDF_LOG("ResolutionY is 0, the panel cannot be placed");
            throw RdfException(ERROR_INVALID_ARGUMENT);
        }
        // A negative distance (image position beyond the first line) keeps its sign through
        // the division and is sent as its two's complement.
        topOfForm = (static_cast<int64_t>(firstLine) - horizontal) * 1000 /
                    static_cast<int64_t>(resolutionY);
    }
    // The value is zeroed only after it is computed, so a direct-to-card panel of these ids still
    // fails at a vertical resolution of 0.
    if (kind == PanelIdKind::NoTopOfForm) {
        topOfForm = 0;
    }
    return static_cast<uint16_t>(static_cast<uint64_t>(topOfForm) & 0xFFFFu);
}

void writePanelSections(SPacket& packet, const PanelHeader& header, PanelLineSource& lines,
                        int firstLine, const LineCompressor& compressor, bool retransfer) {
    std::vector<unsigned char> buffers = allocateLineBuffers(compressor);
    unsigned char* a = buffers.data();
    unsigned char* b = a + compressor.getBufferSize();

    // Every record has coded bytes: the coder always codes a whole raw line of the compressor's
    // size, however short the panel's line.
    PanelRecordTotals totals;
    const int recordHeaderSize = lineRecordHeaderSize(retransfer);
    // The first walk only counts; nothing is sent, so the header can carry the line count and byte
    // count ahead of the records. Each walk rewinds to `firstLine`, so both code the same lines.
    walkPanelRecords(lines, firstLine, compressor, a, b,
                     [&](const unsigned char* record, int length) {
                         addRecordToTotals(totals, record, length, recordHeaderSize);
                     });

    packet.flushMessageSystem(false);
    SectionBuilder(kPanelHeaderSection, kPanelHeaderLength)
        .word(8, 16)
        .word(10, static_cast<uint16_t>(header.panelIndex))
        .word(12, static_cast<uint16_t>(header.side))
        .word(14, static_cast<uint16_t>(header.panelId))
        .word(16, static_cast<uint16_t>(header.heatCode))
        .word(18, header.topOfForm)
        .word(20, static_cast<uint16_t>(totals.lines))
        .dword(22, static_cast<uint32_t>(panelByteCount(totals.codedSize)))
        .appendTo(packet);

    walkPanelRecords(lines, firstLine, compressor, a, b,
                     [&](const unsigned char* record, int length) {
                         sendLineRecord(packet, record, length, retransfer);
                     });
    // Sends the last, partly filled packet, so the next section starts a new packet.
    packet.flushMessageSystem(false);
}
