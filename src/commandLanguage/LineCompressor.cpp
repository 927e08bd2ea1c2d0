// SPDX-License-Identifier: Apache-2.0
#include "LineCompressor.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kLineBytes300 = 768;
// Working buffer of one line, raw line and head start included, with room to spare.
constexpr int kBufferSize300 = 1554;
constexpr int kBufferSize600 = 3102;
constexpr int kMaxLiteralGroup = 128;
constexpr int kMaxRunPerControl = 128;
constexpr unsigned char kLiteralBase = 127;

constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t load64(const unsigned char* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Index (0-7) of the lowest zero byte of `word` in memory order, or 8 when there is none.
// Bytes above the lowest zero byte may be flagged falsely; the lowest flag is exact.
int firstZeroByte(uint64_t word) {
    const uint64_t flags = (word - kLowBits) & ~word & kHighBits;
    return flags == 0 ? 8 : __builtin_ctzll(flags) / 8;
}

// Length of the run of equal bytes that starts at raw[0] (at least 1, at most `length`).
int runLength(const unsigned char* raw, int length) {
    const uint64_t pattern = raw[0] * kLowBits;
    int run = 1;
    while (run + 8 <= length) {
        const uint64_t differ = load64(raw + run) ^ pattern;
        if (differ != 0) {
            return run + __builtin_ctzll(differ) / 8;
        }
        run += 8;
    }
    while (run < length && raw[run] == raw[0]) {
        ++run;
    }
    return run;
}

// First position at or after `from` where three equal bytes start, or `length` when none does.
int nextTriple(const unsigned char* raw, int from, int length) {
    int i = from;
    while (i + 10 <= length) {
        const uint64_t a = load64(raw + i);
        const uint64_t b = load64(raw + i + 1);
        const uint64_t c = load64(raw + i + 2);
        const int hit = firstZeroByte((a ^ b) | (b ^ c));
        if (hit < 8) {
            return i + hit;
        }
        i += 8;
    }
    for (; i + 2 < length; ++i) {
        if (raw[i] == raw[i + 1] && raw[i] == raw[i + 2]) {
            return i;
        }
    }
    return length;
}

// The open literal group: where its control byte goes and how many bytes it holds.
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
    // Appends `count` literal bytes at `out`, in groups of at most 128; returns the new end.
    // The bytes may lie at or after `out` (coding in place): they move down, never up.
    unsigned char* add(unsigned char* out, const unsigned char* bytes, int count) {
        while (count > 0) {
            if (length == 0) {
                control = out++;
            }
            const int take = count < kMaxLiteralGroup - length ? count : kMaxLiteralGroup - length;
            std::memmove(out, bytes, static_cast<size_t>(take));
            out += take;
            bytes += take;
            count -= take;
            length += take;
            if (length == kMaxLiteralGroup) {
                close();
            }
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
        // Bytes up to the next run of three or more are literal; single bytes and pairs cost no
        // more that way.
        const int runStart = nextTriple(raw, position, length);
        if (runStart > position) {
            out = literal.add(out, raw + position, runStart - position);
            position = runStart;
            if (position >= length) {
                break;
            }
        }
        const unsigned char value = raw[position];
        int run = runLength(raw + position, length - position);
        position += run;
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
            // What a long run leaves over opens a literal group.
            const unsigned char rest[2] = {value, value};
            out = literal.add(out, rest, run);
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
