// SPDX-License-Identifier: Apache-2.0
// Turns one track's text into the packed bit pattern of the stripe.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "MagneticEncoder.h"
#include "RdfException.h"

namespace {

// How a mode lays out its characters on the stripe.
struct ModeLayout {
    // Length of the whole bit stream in bytes; the leading and trailing zero bits come out of it.
    int maxBytes;
    int leadingZeros;
    int trailingZeros;
    bool sentinels; // JIS start and end sentinels, and pad characters up to the capacity
    bool mostSignificantFirst;
    // The last character is written first, and the leading and trailing zero runs change places.
    bool reversedStream;
    // Two input characters are read as one hexadecimal byte.
    bool hexadecimalPairs;
};

constexpr unsigned char kSentinel = 0x7F;

// Leading zero bits before the data, by bit density.
int leadingZerosForDensity(uint32_t density) {
    return density == 75 ? 22 : density == 128 ? 40 : 62;
}

[[noreturn]] void refuseCharacterSize(uint32_t size) {
    RDF_LOG("Invalid character width in bits, %x", size);
    throw RdfException(ERROR_RANGE);
}

// ISO and Custom tracks need a density of 75 to 210 and characters of 5, 7 or 8 bits. JIS has a
// fixed 80-byte layout with 64 trailing zero bits. Raw takes up to 254 bytes, with optional
// leading zeros and a bit order set by the track. Any other mode fails with ERROR_RANGE.
ModeLayout layoutFor(const Track& track) {
    const uint32_t density = track.getBitDensity();
    const uint32_t size = track.getCharacterSize();
    switch (track.getEncodingMode()) {
    case EnumPropertyValue::ISO:
    case EnumPropertyValue::Custom:
        if (density < 75 || density > 210) {
            RDF_LOG("Invalid Density, %x", density);
            throw RdfException(ERROR_RANGE);
        }
        if (size != 5 && size != 7 && size != 8) {
            refuseCharacterSize(size);
        }
        return ModeLayout{
            127,  leadingZerosForDensity(density), density == 128 ? 32 : 0, false, false, false,
            false};
    case EnumPropertyValue::JIS:
    case EnumPropertyValue::Raw: {
        // Characters are built in bytes: wider ones, or none at all, cannot be encoded.
        if (size == 0 || size > 8) {
            refuseCharacterSize(size);
        }
        if (track.getEncodingMode() == EnumPropertyValue::JIS) {
            return ModeLayout{80, 0, 64, true, true, true, false};
        }
        int leading = track.getAddLeadingZeros() ? leadingZerosForDensity(density) : 0;
        return ModeLayout{254, leading, 0, false, !track.getReverseBitOrder(), false, true};
    }
    default:
        RDF_LOG("Track::encodeData, Invalid local encode mode, %x",
                static_cast<unsigned>(track.getEncodingMode()));
        throw RdfException(ERROR_RANGE);
    }
}

// Sets or clears the top bit of each character so that its low `size` bits hold an odd (or,
// with Even, an even) number of ones.
void applyParity(unsigned char* characters, int count, uint32_t size, bool even) {
    // The top of the `size` bits is the parity bit. For size 5 the data mask is 0x0F and the
    // parity bit 0x10: 0x03 has two ones, so odd parity sets the bit (0x13) and even parity clears
    // it (0x03).
    const unsigned dataMask = (1u << (size - 1)) - 1u;
    const unsigned parityBit = 1u << (size - 1);
    for (int i = 0; i < count; ++i) {
        int ones = __builtin_popcount(characters[i] & dataMask) + (even ? 0 : 1);
        characters[i] = static_cast<unsigned char>((ones % 2) ? (characters[i] | parityBit)
                                                              : (characters[i] & ~parityBit));
    }
}

// Appends the low `size` bits of a character to the packed stream, least significant stream
// bit first within each byte.
void appendCharacterBits(unsigned char* bits, int& position, unsigned char character, uint32_t size,
                         bool mostSignificantFirst) {
    // With size 5 and least significant first, 0x13 adds the bits 1, 1, 0, 0, 1 at consecutive
    // stream positions.
    for (uint32_t b = 0; b < size; ++b) {
        uint32_t source = mostSignificantFirst ? size - 1 - b : b;
        if ((character >> source) & 1u) {
            // Bits are only ever set, so the stream must start zeroed.
            bits[position / 8] =
                static_cast<unsigned char>(bits[position / 8] | (1u << (position % 8)));
        }
        ++position;
    }
}

} // namespace

int MagneticEncoder::encodeData(int track, const unsigned char* input, unsigned char* output) {
    const Track& settings = trackAt(track);
    const ModeLayout layout = layoutFor(settings);
    const uint32_t size = settings.getCharacterSize();
    const int offset = settings.getASCIIOffset();
    const EnumPropertyValue::PropertyValue lrcSetting = settings.getLRCGeneration();
    const EnumPropertyValue::PropertyValue paritySetting = settings.getCharacterParity();
    const bool withLRC = lrcSetting != EnumPropertyValue::None;

    // Such a width is only logged; encoding goes on with it.
    if (size <= 3) {
        RDF_LOG("Track::encodeData, invalid bit count, %x", size);
    }
    // Counts the characters that fit between the zero runs. An ISO track at density 75 with 7-bit
    // characters has 127 * 8 - 22 = 994 bits, room for 142 characters; a JIS track of 7-bit
    // characters has 80 * 8 - 64 = 576 bits, room for 82.
    int capacity = layout.maxBytes * 8 - layout.leadingZeros - layout.trailingZeros;
    if (capacity < 0) {
        RDF_LOG("Track::encodeData, too many zero bits, %x", capacity);
        capacity = 0;
    }
    capacity /= static_cast<int>(size);
    if (capacity > 512) {
        RDF_LOG("Track::encodeData, too many output characters, %x", capacity);
    }
    // Narrow characters could ask for more positions than the work area has.
    if (capacity > kWorkAreaSize) {
        capacity = kWorkAreaSize;
    }

    // Both work areas are cleared, as they still hold the previous track's encoding.
    memset(mCharacters, 0, sizeof(mCharacters));
    memset(mBits, 0, sizeof(mBits));
    int position = 0;
    int stored = 0;
    bool endSentinelReserved = false;
    bool lrcReserved = false;
    // `position` counts character slots used or reserved, and `stored` the characters written so
    // far. Reserving the end sentinel and the LRC before the data stops the data early enough to
    // leave them room.
    if (layout.sentinels) {
        if (position < capacity) {
            mCharacters[stored++] = kSentinel;
            ++position;
        } else {
            RDF_LOG("Track::encodeData, no room for Start Sentinel, %x", 0);
        }
        if (position < capacity) {
            ++position;
            endSentinelReserved = true;
        } else {
            RDF_LOG("Track::encodeData, no room for End Sentinel, %x", position);
        }
    }
    if (withLRC) {
        if (position < capacity) {
            ++position;
            lrcReserved = true;
        } else {
            RDF_LOG("Track::encodeData, no room for LRC, %x", position);
        }
    }

    // The LRC covers the characters from here on, so the start sentinel is left out while the end
    // sentinel is included.
    const int firstDataIndex = stored;
    bool pairStarted = false;
    char pair[3] = {0, 0, 0};
    // In hexadecimal mode a pair takes one position, and an unpaired last character is dropped.
    for (const unsigned char* next = input; position < capacity && *next != '\0'; ++next) {
        int value = *next;
        if (layout.hexadecimalPairs) {
            if (!pairStarted) {
                pair[0] = static_cast<char>(*next);
                pairStarted = true;
                continue;
            }
            pair[1] = static_cast<char>(*next);
            pairStarted = false;
            // strtol reads the pair only as far as it is hexadecimal, giving 0 when its first
            // character is not.
            value = static_cast<int>(strtol(pair, nullptr, 16) & 0xFF);
        }
        // The offset is subtracted modulo 256: with an offset of 0x30, '5' (0x35) becomes 5.
        mCharacters[stored++] = static_cast<unsigned char>((value - offset) & 0xFF);
        ++position;
    }
    // Also logged when the text ends exactly at the capacity.
    if (position >= capacity) {
        RDF_LOG("Track::encodeData, possible truncation of user data, %x", position);
    }

    if (endSentinelReserved) {
        mCharacters[stored++] = kSentinel;
    }
    if (lrcReserved) {
        // An Even LRC starts from 0x00 and any other setting from 0xFF; it is taken before parity
        // is applied.
        unsigned char lrc = lrcSetting == EnumPropertyValue::Even ? 0x00 : 0xFF;
        for (int i = firstDataIndex; i < stored; ++i) {
            lrc = static_cast<unsigned char>(lrc ^ mCharacters[i]);
        }
        mCharacters[stored++] = lrc;
    }
    // JIS tracks are padded with zero characters up to the capacity.
    if (layout.sentinels) {
        while (stored < capacity) {
            mCharacters[stored++] = 0;
        }
    }

    // Parity goes onto every stored character, including the sentinels, the LRC and the padding.
    if (paritySetting != EnumPropertyValue::None) {
        applyParity(mCharacters, stored, size, paritySetting == EnumPropertyValue::Even);
    }

    // Zero bits lead (or, in a reversed stream, trail) the characters.
    int bitPosition = layout.reversedStream ? layout.trailingZeros : layout.leadingZeros;
    for (int i = 0; i < stored; ++i) {
        unsigned char character = mCharacters[layout.reversedStream ? stored - 1 - i : i];
        appendCharacterBits(mBits, bitPosition, character, size, layout.mostSignificantFirst);
    }
    // The closing zero run only advances the position; its bits are already clear.
    bitPosition += layout.reversedStream ? layout.leadingZeros : layout.trailingZeros;
    // Rounded up to whole bytes: JIS with 82 seven-bit characters ends at 64 + 574 = 638 bits,
    // which is 80 bytes.
    const int packed = (bitPosition + 7) / 8;

    int shiftBytes = 0;
    if (mShiftDataLeft) {
        const int64_t density = settings.getBitDensity();
        // At density 210 with 62 leading zeros, the shift is (212310 / 300 - 62) / 8 = (707 - 62)
        // / 8 = 80 bytes.
        int64_t shift = (density * 1011 / 300 - layout.leadingZeros) / 8;
        if (shift > layout.maxBytes) {
            RDF_LOG("Track::encodeData, Left Shift Mode truncated, %x", layout.maxBytes);
            shift = layout.maxBytes;
        }
        // Zero bytes are put in front only when the pattern is shorter than the shift, bringing
        // the output up to `shift` bytes.
        if (shift > packed) {
            shiftBytes = static_cast<int>(shift) - packed;
        }
    }
    memset(output, 0, static_cast<size_t>(shiftBytes));
    memcpy(output + shiftBytes, mBits, static_cast<size_t>(packed));
    return shiftBytes + packed;
}
