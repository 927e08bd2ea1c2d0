// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Reads the printer command language back, as the printer would: packets, session keys and the
// section stream they carry. Any framing fault throws StreamFormatError naming the offset.
namespace cmdstream {

using Bytes = std::vector<uint8_t>;
using Key = std::array<uint8_t, 32>;

struct StreamFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Packet {
    std::string kind; // "Vg", "Vs" or "Va"
    uint16_t version = 0;
    uint16_t lengthWord = 0;
    size_t offset = 0;      // of the packet's first byte in the stream
    Bytes wirePayload;      // as sent
    Bytes payload;          // in clear, pad dropped (for "Va": the 36-byte key record)
    bool encrypted = false; // payload was decrypted
    // "Va" packets only: the marker (19791 at a card start, 21327 at a card end) and the key.
    uint16_t keyMarker = 0;
    Key sessionKey{};

    size_t padCount() const { return lengthWord >> 12; }
};

struct Section {
    uint32_t id = 0;
    uint32_t length = 0; // the header's length field
    Bytes payload;       // the bytes after the 8-byte header
};

constexpr uint16_t kCardStartKeyMarker = 19791;
constexpr uint16_t kCardEndKeyMarker = 21327;

// The master key the driver was built with.
Key defaultMasterKey();

// Splits a whole stream into checked packets. Payloads after a "Va" packet are decrypted with the
// session key it announced, until the next "Va" packet replaces it; before the first, they are
// taken as clear.
std::vector<Packet> decodePackets(const Bytes& stream, const Key& masterKey = defaultMasterKey());

// The section stream: the clear payloads of the data and flush packets, in order.
Bytes joinPayloads(const std::vector<Packet>& packets);

// For sections whose length field does not give their size: returns the number of bytes after
// the 8-byte header, given the length field and the bytes that follow the header.
using SectionSizer =
    std::function<size_t(uint32_t lengthField, const uint8_t* body, size_t available)>;

// Splits a section stream into sections (u32 id, u32 length, payload); sizers by section id.
std::vector<Section> splitSections(const Bytes& sectionStream,
                                   const std::map<uint32_t, SectionSizer>& sizers = {});

// Packets, then sections, of a whole stream.
std::vector<Section> decodeSections(const Bytes& stream, const Key& masterKey = defaultMasterKey(),
                                    const std::map<uint32_t, SectionSizer>& sizers = {});

// AES-256 ECB decryption of whole blocks, by an independent implementation.
Bytes decryptBlocks(const Key& key, const uint8_t* data, size_t length);

uint16_t readU16LE(const uint8_t* p);
uint32_t readU32LE(const uint8_t* p);

} // namespace cmdstream
