// SPDX-License-Identifier: Apache-2.0
#include "LineRecordSection.h"

#include "LineCompressor.h"
#include "LittleEndian.h"
#include "SPacket.h"

namespace {
constexpr uint32_t kLineRecordSection = 16;
}

void sendLineRecord(SPacket& packet, const unsigned char* record, int length, bool retransfer) {
    unsigned char header[12] = {};
    putU32LE(header, kLineRecordSection);
    putU32LE(header + 4, 0);
    // The count field is the repeat count plus one: a record whose repeat count is 2 stands for 3
    // lines, and counts 0-255 give 1-256, which always fits the 16-bit field.
    putU16LE(header + 8, static_cast<uint16_t>(record[1] + 1));
    unsigned headerSize = 10;
    if (retransfer) {
        header[10] = 1;
        header[11] = 0;
        headerSize = 12;
    }
    packet.sendMessageData(header, headerSize, nullptr);
    // Only the coded bytes go out; the two-byte record header (marker and repeat count) is
    // dropped.
    packet.sendMessageData(record + LineCompressor::kRecordHeaderSize,
                           static_cast<unsigned>(length - LineCompressor::kRecordHeaderSize),
                           nullptr);
}
