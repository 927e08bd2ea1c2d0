// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstring>

#include "LittleEndian.h"

class SPacket;

// One fixed-size section: u32 id, u32 length, then a zeroed payload whose 16-bit fields are set
// by their offset from the first byte of the header.
class SectionBuilder {
public:
    static constexpr unsigned kHeaderSize = 8;
    static constexpr unsigned kMaxPayload = 56;

    SectionBuilder(uint32_t id, uint32_t payloadLength) : mSize(kHeaderSize + payloadLength) {
        std::memset(mBytes, 0, sizeof(mBytes));
        putU32LE(mBytes, id);
        putU32LE(mBytes + 4, payloadLength);
    }

    SectionBuilder& word(unsigned offset, uint16_t value) {
        putU16LE(mBytes + offset, value);
        return *this;
    }
    SectionBuilder& dword(unsigned offset, uint32_t value) {
        putU32LE(mBytes + offset, value);
        return *this;
    }

    const unsigned char* data() const { return mBytes; }
    unsigned size() const { return mSize; }

    // Appends the section to the packet stream.
    void appendTo(SPacket& packet) const;

private:
    unsigned char mBytes[kHeaderSize + kMaxPayload];
    unsigned mSize;
};

// A setting in whole units as a 16-bit word: truncated toward zero, held to the 32-bit range
// (so out-of-range values stay defined), then taken modulo 65536.
uint16_t truncatedWord(double value);
