#include "LineCompressor.h"

#include <cstring>

namespace {

constexpr int kLineBytes300 = 768;
// Working buffer of one line, raw line and head start included, with room to spare.
constexpr int kBufferSize300 = 1554;
constexpr int kBufferSize600 = 3102;
constexpr int kMaxLiteralGroup = 128;
constexpr int kMaxRunPerControl = 128;
constexpr unsigned char kLiteralBase = 127;

// Open literal group: where its control byte goes and how many bytes it holds.
struct LiteralGroup {
    unsigned char* control = nullptr;
    int length = 0;

    void close() {
        if (length > 0) {
            *control = static_cast<unsigned char>(kLiteralBase + length);
        }
        control = nullptr;
        length = 0;
    }
    // Adds one byte at `out`, opening a group first when none is open; returns the new end.
    unsigned char* add(unsigned char* out, unsigned char value) {
        if (length == 0) {
            control = out++;
        }
        *out++ = value;
        if (++length == kMaxLiteralGroup) {
            close();
        }
        return out;
    }
};

} // namespace

int codeRawLine(const unsigned char* raw, int length, unsigned char* out) {
    unsigned char* const start = out;
    LiteralGroup literal;
    int position = 0;
    while (position < length) {
        const unsigned char value = raw[position];
        int run = 1;
        while (position + run < length && raw[position + run] == value) {
            ++run;
        }
        position += run;
        if (run < 3) {
            // Single bytes and pairs cost no more as literals.
            for (int i = 0; i < run; ++i) {
                out = literal.add(out, value);
            }
            continue;
        }
        literal.close();
        while (run > kMaxRunPerControl) {
            *out++ = static_cast<unsigned char>(kMaxRunPerControl - 1);
            *out++ = value;
            run -= kMaxRunPerControl;
        }
        if (run >= 3) {
            *out++ = static_cast<unsigned char>(run - 1);
            *out++ = value;
        } else {
            for (int i = 0; i < run; ++i) {
                out = literal.add(out, value);
            }
        }
    }
    literal.close();
    return static_cast<int>(out - start);
}

LineCompressor::LineCompressor(unsigned resolutionX) {
    const int scale = resolutionX == 600 ? 2 : 1;
    mRawLineSize = kLineBytes300 * scale;
    // The head start covers the growth of the code: one control byte per 128 literal bytes.
    const int headStart = mRawLineSize / kMaxLiteralGroup;
    mRawLineOffset = kRecordHeaderSize + headStart;
    mBufferSize = scale == 2 ? kBufferSize600 : kBufferSize300;
}

int LineCompressor::compressPLineHorizontal(unsigned char* buffer) const {
    const int coded =
        codeRawLine(buffer + mRawLineOffset, mRawLineSize, buffer + kRecordHeaderSize);
    buffer[0] = kRecordMarker;
    buffer[1] = 0;
    return kRecordHeaderSize + coded;
}

int LineCompressor::compressPLineVertical(const unsigned char* a, const unsigned char* b,
                                          int length) {
    if (length <= kRecordHeaderSize) {
        return 1;
    }
    return memcmp(a + kRecordHeaderSize, b + kRecordHeaderSize,
                  static_cast<size_t>(length - kRecordHeaderSize)) == 0
               ? 1
               : 0;
}

int LineCompressor::compressLine(unsigned char* pendingRecord, unsigned char* currentLine,
                                 int pendingLength, int* currentLength) const {
    const int length = compressPLineHorizontal(currentLine);
    if (length == pendingLength && pendingRecord[1] < kMaxRepeatCount &&
        compressPLineVertical(pendingRecord, currentLine, length) == 1) {
        ++pendingRecord[1];
        *currentLength = 0;
        return -1;
    }
    *currentLength = length;
    return 0;
}
