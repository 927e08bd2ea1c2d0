// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "PageLimits.h"

// Run-length coding of raw panel lines into line records, and the merging of identical lines.
//
// A line buffer holds one raw line (one byte per pixel) behind a head start of zero bytes; the
// coded record is built in place in the same buffer:
//   offset 0  marker 0xA2 (never sent)
//   offset 1  repeat count: further identical lines the record stands for (0-255)
//   offset 2  the coded line
// Control bytes of the code: 0-127 repeat the next byte c + 1 times; 128-255 take the next
// c - 127 bytes literally.
class LineCompressor {
public:
    static constexpr unsigned char kRecordMarker = 0xA2;
    static constexpr int kRecordHeaderSize = 2;
    static constexpr int kMaxRepeatCount = 255;

    // The horizontal resolutions whose lines the printer takes.
    static bool codesResolution(unsigned resolutionX) {
        return PageLimits::takesResolutionAcross(resolutionX);
    }

    // Sizes for the horizontal resolution of the job, one that codesResolution accepts.
    explicit LineCompressor(unsigned resolutionX);

    int getRawLineSize() const { return mRawLineSize; }
    int getRawLineOffset() const { return mRawLineOffset; }
    int getBufferSize() const { return mBufferSize; }

    // Codes the raw line of the buffer in place; returns the record length (2 + coded bytes).
    // The repeat count is set to 0.
    int compressPLineHorizontal(unsigned char* buffer) const;

    // 1 when both records hold the same coded bytes from offset 2 up to `length`, else 0.
    static int compressPLineVertical(const unsigned char* a, const unsigned char* b, int length);

    // Codes the current line. -1 when it repeats the pending record (whose repeat count goes up;
    // current length 0), 0 when it starts a new record (current length = its record length).
    int compressLine(unsigned char* pendingRecord, unsigned char* currentLine, int pendingLength,
                     int* currentLength) const;

private:
    int mRawLineSize;
    int mRawLineOffset;
    int mBufferSize;
};

// Codes `length` raw bytes into `out`; returns the number of coded bytes. `out` may lie inside
// the raw bytes as long as it starts at least ceil(length / 128) bytes before them: the writing
// then never overtakes the reading.
int codeRawLine(const unsigned char* raw, int length, unsigned char* out);
