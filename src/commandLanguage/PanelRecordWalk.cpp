#include "PanelRecordWalk.h"

#include <cstring>
#include <utility>

namespace {

constexpr long kFirstPacketRoom = 482;
constexpr long kPacketRoom = 512;
constexpr long kPacketOverhead = 10;

// Zeroes the buffer and reads the next raw line into its raw-line area; false when exhausted.
bool readLine(PanelLineSource& source, const LineCompressor& compressor, unsigned char* buffer) {
    std::memset(buffer, 0, static_cast<size_t>(compressor.getBufferSize()));
    bool done = false;
    source.nextLine(buffer + compressor.getRawLineOffset(), compressor.getRawLineSize(), &done);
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
