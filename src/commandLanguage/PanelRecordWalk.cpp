// SPDX-License-Identifier: Apache-2.0
#include "PanelRecordWalk.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr long kFirstPacketRoom = 482;
constexpr long kPacketRoom = 512;
constexpr long kPacketOverhead = 10;

// Reads the next raw line into the buffer's raw-line area and zeroes the rest of that area;
// false when exhausted. The coder reads only the raw-line area, and writes every byte of the
// record before it is compared or sent, so the rest of the buffer needs no clearing.
bool readLine(PanelLineSource& source, const LineCompressor& compressor, unsigned char* buffer) {
    unsigned char* raw = buffer + compressor.getRawLineOffset();
    const int size = compressor.getRawLineSize();
    bool done = false;
    const int copied = std::clamp(source.nextLine(raw, size, &done), 0, size);
    std::memset(raw + copied, 0, static_cast<size_t>(size - copied));
    return !done;
}

} // namespace

void walkPanelRecords(PanelLineSource& source, int firstLine, const LineCompressor& compressor,
                      unsigned char* a, unsigned char* b, const LineRecordSink& sink) {
    source.rewind(firstLine);
    unsigned char* pending = a;
    unsigned char* current = b;
    if (!readLine(source, compressor, pending)) {
        return;
    }
    int pendingLength = compressor.compressPLineHorizontal(pending);
    while (readLine(source, compressor, current)) {
        int currentLength = 0;
        if (compressor.compressLine(pending, current, pendingLength, &currentLength) == 0) {
            sink(pending, pendingLength);
            // The new line's record becomes the pending one.
            std::swap(pending, current);
            pendingLength = currentLength;
        }
    }
    sink(pending, pendingLength);
}

void addRecordToTotals(PanelRecordTotals& totals, const unsigned char* record, int length,
                       int recordHeaderSize) {
    totals.lines += record[1] + 1;
    totals.codedSize += recordHeaderSize + (length - LineCompressor::kRecordHeaderSize);
}

long panelByteCount(long codedSize) {
    if (codedSize <= kFirstPacketRoom) {
        return codedSize;
    }
    const long beyond = codedSize - kFirstPacketRoom;
    return codedSize + kPacketOverhead * ((beyond + kPacketRoom - 1) / kPacketRoom);
}
