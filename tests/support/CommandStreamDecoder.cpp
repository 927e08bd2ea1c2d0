// SPDX-License-Identifier: Apache-2.0
#include "CommandStreamDecoder.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "JobMasterKey.h"

namespace cmdstream {

namespace {

// A packet is 2 kind bytes, a 16-bit version and a 16-bit length word, then the payload and a
// 2-byte "eP" trailer.
constexpr size_t kHeadSize = 6;
constexpr size_t kTrailerSize = 2;
// The length is the low 12 bits of the length word, so it could reach 4095; anything above 512 is
// refused.
constexpr size_t kMaxPayload = 512;
// The AES block size: encrypted payloads and decryptBlocks work in whole multiples of it.
constexpr size_t kBlock = 16;
// A section header is a 32-bit id followed by a 32-bit length, both little-endian.
constexpr size_t kSectionHeaderSize = 8;

// Every format error names the stream offset of the packet, or the joined-payload offset of the
// section, where it was found.
[[noreturn]] void fail(size_t offset, const std::string& what) {
    throw StreamFormatError("offset " + std::to_string(offset) + ": " + what);
}

void readKeyPacket(Packet& packet, const Key& masterKey) {
    // Only this exact length word is accepted; its low 12 bits give a 48-byte payload, which is
    // three whole blocks.
    if (packet.lengthWord != 0xC030) {
        fail(packet.offset,
             "session-key packet with length word " + std::to_string(packet.lengthWord));
    }
    // Key packets are decrypted with the master key, never with a session key.
    Bytes clear = decryptBlocks(masterKey, packet.wirePayload.data(), packet.wirePayload.size());
    packet.encrypted = true;
    packet.keyMarker = readU16LE(clear.data());
    if (packet.keyMarker != kCardStartKeyMarker && packet.keyMarker != kCardEndKeyMarker) {
        fail(packet.offset, "session-key packet with marker " + std::to_string(packet.keyMarker));
    }
    // The clear text holds a 16-bit marker and a 16-bit key length, then the key. The announced
    // length must equal the Key size.
    if (readU16LE(clear.data() + 2) != packet.sessionKey.size()) {
        fail(packet.offset, "session-key packet announcing a key of " +
                                std::to_string(readU16LE(clear.data() + 2)) + " bytes");
    }
    std::copy(clear.begin() + 4, clear.begin() + 4 + packet.sessionKey.size(),
              packet.sessionKey.begin());
    // The payload keeps the marker, the length and the key, and drops whatever else fills out the
    // last block.
    packet.payload.assign(clear.begin(), clear.begin() + 4 + packet.sessionKey.size());
}

void readDataPacket(Packet& packet, const Key* sessionKey) {
    const size_t length = packet.wirePayload.size();
    const size_t pad = packet.padCount();
    // Before the first key packet, or for an empty payload, data passes through unchanged and may
    // not claim any padding.
    if (sessionKey == nullptr || length == 0) {
        if (pad != 0) {
            fail(packet.offset, "pad count in a clear packet");
        }
        packet.payload = packet.wirePayload;
        return;
    }
    // An encrypted payload must be whole blocks, and its pad must be shorter than a block and than
    // the payload. For example, 32 bytes with a pad of 5 decrypt to 32 bytes and keep 27.
    if (length % kBlock != 0 || pad >= kBlock || pad >= length) {
        fail(packet.offset, "encrypted payload of " + std::to_string(length) + " bytes with " +
                                std::to_string(pad) + " pad bytes");
    }
    packet.payload = decryptBlocks(*sessionKey, packet.wirePayload.data(), length);
    packet.payload.resize(length - pad);
    packet.encrypted = true;
}

} // namespace

uint16_t readU16LE(const uint8_t* p) {
    // Byte 0 is the low byte.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32LE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

Key defaultMasterKey() {
    Key key{};
    std::memcpy(key.data(), defaultJobMasterKey(), key.size());
    return key;
}

Bytes decryptBlocks(const Key& key, const uint8_t* data, size_t length) {
    if (length % kBlock != 0) {
        throw StreamFormatError("cipher text is not whole blocks");
    }
    // ECB mode takes no IV, and libcrypto padding is turned off. The output therefore has the
    // input's length, and callers strip padding themselves.
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                   EVP_CIPHER_CTX_free);
    // One block of extra room, because EVP_DecryptUpdate may write up to the input length plus a
    // block.
    Bytes clear(length + kBlock);
    int produced = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_DecryptUpdate(ctx.get(), clear.data(), &produced, data, static_cast<int>(length)) !=
            1) {
        throw std::runtime_error("libcrypto refused to decrypt");
    }
    clear.resize(static_cast<size_t>(produced));
    return clear;
}

std::vector<Packet> decodePackets(const Bytes& stream, const Key& masterKey) {
    std::vector<Packet> packets;
    bool haveSessionKey = false;
    Key sessionKey{};
    size_t offset = 0;
    while (offset < stream.size()) {
        // Even an empty packet needs its 6-byte head and 2-byte trailer, so fewer remaining bytes
        // means the stream was cut short.
        if (stream.size() - offset < kHeadSize + kTrailerSize) {
            fail(offset, "truncated packet");
        }
        Packet packet;
        packet.offset = offset;
        packet.kind.assign(reinterpret_cast<const char*>(&stream[offset]), 2);
        packet.version = readU16LE(&stream[offset + 2]);
        packet.lengthWord = readU16LE(&stream[offset + 4]);
        if (packet.kind != "Vg" && packet.kind != "Vs" && packet.kind != "Va") {
            fail(offset, "unknown packet kind");
        }
        if (packet.version != 1) {
            fail(offset, "packet version " + std::to_string(packet.version));
        }
        const size_t length = packet.lengthWord & 0x0FFF;
        if (length > kMaxPayload) {
            fail(offset, "payload of " + std::to_string(length) + " bytes");
        }
        // This check uses the payload length, already capped at 512, so the trailer reads below
        // stay inside the stream.
        if (stream.size() - offset < kHeadSize + length + kTrailerSize) {
            fail(offset, "packet runs past the end of the stream");
        }
        const uint8_t* body = &stream[offset + kHeadSize];
        packet.wirePayload.assign(body, body + length);
        if (body[length] != 'e' || body[length + 1] != 'P') {
            fail(offset, "missing trailer");
        }
        // A key packet sets the session key for every packet after it, until the next key packet
        // replaces it.
        if (packet.kind == "Va") {
            readKeyPacket(packet, masterKey);
            sessionKey = packet.sessionKey;
            haveSessionKey = true;
        } else {
            readDataPacket(packet, haveSessionKey ? &sessionKey : nullptr);
        }
        // The offset advances past the whole packet, trailer included, to where the next head must
        // start.
        offset += kHeadSize + length + kTrailerSize;
        packets.push_back(std::move(packet));
    }
    return packets;
}

Bytes joinPayloads(const std::vector<Packet>& packets) {
    Bytes joined;
    for (const Packet& packet : packets) {
        // Key packets carry no section data. The rest are joined in stream order, so a section may
        // span several packets.
        if (packet.kind != "Va") {
            joined.insert(joined.end(), packet.payload.begin(), packet.payload.end());
        }
    }
    return joined;
}

std::vector<Section> splitSections(const Bytes& sectionStream,
                                   const std::map<uint32_t, SectionSizer>& sizers) {
    std::vector<Section> sections;
    size_t offset = 0;
    while (offset < sectionStream.size()) {
        if (sectionStream.size() - offset < kSectionHeaderSize) {
            fail(offset, "truncated section header");
        }
        Section section;
        section.id = readU32LE(&sectionStream[offset]);
        section.length = readU32LE(&sectionStream[offset + 4]);
        const uint8_t* body = &sectionStream[offset + kSectionHeaderSize];
        const size_t available = sectionStream.size() - offset - kSectionHeaderSize;
        auto sizer = sizers.find(section.id);
        // A sizer registered for the id decides how many bytes the section really takes, given its
        // declared length, its body and the bytes left. Otherwise the declared length is used.
        const size_t size =
            sizer != sizers.end() ? sizer->second(section.length, body, available) : section.length;
        if (size > available) {
            fail(offset, "section " + std::to_string(section.id) + " runs past the stream");
        }
        section.payload.assign(body, body + size);
        offset += kSectionHeaderSize + size;
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<Section> decodeSections(const Bytes& stream, const Key& masterKey,
                                    const std::map<uint32_t, SectionSizer>& sizers) {
    // Packets are decoded and decrypted, their payloads joined, and the joined bytes split into
    // sections; any stage may throw.
    return splitSections(joinPayloads(decodePackets(stream, masterKey)), sizers);
}

} // namespace cmdstream
