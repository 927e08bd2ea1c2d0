// SPDX-License-Identifier: Apache-2.0
#include "ErrorDefinition.h"
#include "LittleEndian.h"
#include "Logging.h"
#include "MagneticEncoder.h"
#include "RdfException.h"
#include "SPacket.h"
#include "SectionBuilder.h"

namespace {

constexpr uint32_t kMagneticHeaderSection = 9;
constexpr uint32_t kMagneticTrackSection = 10;

void sendTrackSection(SPacket& packet, const MagneticTrackRecord& track) {
    // Track number, density and the encoded bytes; the length field counts all of them.
    const int dataBytes = track.sectionLength - 4;
    unsigned char head[12];
    putU32LE(head, kMagneticTrackSection);
    putU32LE(head + 4, static_cast<uint32_t>(track.sectionLength));
    putU16LE(head + 8, static_cast<uint16_t>(track.trackNumber));
    putU16LE(head + 10, track.data.bitDensity);
    packet.sendMessageData(head, 12, nullptr);
    packet.sendMessageData(track.data.data, static_cast<unsigned>(dataBytes), nullptr);
}

} // namespace

int SPacket::sendMagEncodeSection(MagneticEncoder* encoder) {
    if (!encoder->anyDataWritten()) {
        return 0;
    }
    const int trackCount = encoder->getTrackCount();
    if (trackCount <= 0) {
        RDF_LOG("Track count is %i", trackCount);
        return 0;
    }
    // Every track is encoded before anything is sent, so a track that cannot be encoded leaves
    // no half magnetic section in the stream.
    MagneticCardData card;
    encoder->encodeCard(card);
    for (int i = 0; i < card.recordCount; ++i) {
        const int length = card.records[i].sectionLength;
        if (length < 4 || length > 4 + SMagTrackData::kDataSize) {
            throw RdfException(ERROR_INVALID_ARGUMENT);
        }
    }
    SectionBuilder(kMagneticHeaderSection, 24)
        .word(8, 18)
        .word(16, static_cast<uint16_t>(card.coercivityCode))
        .word(18, 2)
        .word(22, static_cast<uint16_t>(card.nonEmptyTrackCount))
        .appendTo(*this);
    for (int i = 0; i < card.recordCount; ++i) {
        sendTrackSection(*this, card.records[i]);
    }
    return 0;
}
