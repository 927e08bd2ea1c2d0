// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

#include "LineCompressor.h"

// Where the raw lines of one panel come from: the panel's read cursor.
class PanelLineSource {
public:
    virtual ~PanelLineSource() = default;
    // Puts the cursor on `line`.
    virtual void rewind(int line) = 0;
    // Copies the line at the cursor into `buffer` (of `size` bytes) and advances; returns the
    // number of bytes copied. Sets *done and returns 0 once the panel's data lines are exhausted.
    virtual int nextLine(unsigned char* buffer, int size, bool* done) = 0;
};

// A complete line record: marker, repeat count, coded bytes; `length` counts all three.
using LineRecordSink = std::function<void(const unsigned char* record, int length)>;

// Walks the panel from `firstLine`, codes every line and merges runs of identical lines, and
// hands each complete record to `sink`. `a` and `b` are the two working buffers of the
// compressor's size. Only these two buffers hold coded data: nothing of the panel is stored.
void walkPanelRecords(PanelLineSource& source, int firstLine, const LineCompressor& compressor,
                      unsigned char* a, unsigned char* b, const LineRecordSink& sink);

// Totals of a panel as its header announces them.
struct PanelRecordTotals {
    int lines = 0;      // lines the records stand for
    long codedSize = 0; // sum over the records of header size + coded bytes
};

// Adds one record to the totals, for line records whose header has `recordHeaderSize` bytes.
void addRecordToTotals(PanelRecordTotals& totals, const unsigned char* record, int length,
                       int recordHeaderSize);

// The byte count of the panel header for a coded size S: S up to 482, then 10 more bytes for
// each started 512 beyond.
long panelByteCount(long codedSize);
