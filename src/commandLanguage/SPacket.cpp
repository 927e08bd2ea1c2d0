// SPDX-License-Identifier: Apache-2.0
#include "SPacket.h"

#include <cerrno>
#include <cstring>
#include <string.h>

#include "ErrorDefinition.h"
#include "LittleEndian.h"
#include "Logging.h"
#include "RdfException.h"
#include "SystemRandom.h"

namespace {

constexpr uint16_t kPacketVersion = 1;
// The length word holds the payload length in its low 12 bits and the pad count above them, from
// bit 12 up.
constexpr uint16_t kLengthMask = 0x0FFF;
constexpr int kPadShift = 12;
const char kTrailer[2] = {'e', 'P'};

// Session-key packet: marker, key length, key; padded to whole cipher blocks.
constexpr uint16_t kCardStartMarker = 19791; // "OM"
constexpr uint16_t kCardEndMarker = 21327;   // "OS"
constexpr size_t kKeyPayloadSize = 4 + SPacket::kSessionKeySize;
constexpr size_t kKeyPacketPayloadSize = 48;
// The pad goes into the top four bits of the length word, so it must stay below 16.
constexpr uint16_t kKeyPacketPad = kKeyPacketPayloadSize - kKeyPayloadSize;

// Encrypts each block in place and on its own; `length` must be a whole number of blocks, which
// the callers ensure by padding.
void encryptBlocks(const AES& cipher, unsigned char* data, size_t length) {
    for (size_t offset = 0; offset < length; offset += AES::kBlockSize) {
        cipher.encrypt(data + offset, data + offset);
    }
}

} // namespace

SPacket::SPacket(FILE* out)
    : mOut(out), mHead(), mPayload(), mFillCount(0), mJobDataEncrypt(false), mCardEncrypted(false),
      mSessionCipher(new AES()), mMasterCipher(new AES()) {
    // The master key starts as the default one until setMasterKey replaces it.
    memcpy(mMasterKey, defaultJobMasterKey(), kJobMasterKeySize);
}

SPacket::~SPacket() {
    // Key material does not outlive the object.
    explicit_bzero(mMasterKey, sizeof(mMasterKey));
}

int SPacket::initMessageSystem() {
    // Unsent bytes are dropped, not flushed; the encryption flags are left as they are.
    mFillCount = 0;
    mSettings = JobSectionSettings();
    return 0;
}

void SPacket::setMasterKey(const unsigned char* key) {
    memcpy(mMasterKey, key, kJobMasterKeySize);
}

int SPacket::sendMessageData(const void* data, unsigned length, unsigned* written) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Only the low 16 bits of `length` are taken: a length of 70000 sends 4464 bytes.
    unsigned remaining = length & 0xFFFFu;
    const unsigned total = remaining;
    while (remaining > 0) {
        unsigned take = kPayloadSize - mFillCount;
        if (take > remaining) {
            take = remaining;
        }
        memcpy(mPayload + mFillCount, bytes, take);
        mFillCount = static_cast<uint16_t>(mFillCount + take);
        bytes += take;
        remaining -= take;
        if (mFillCount == kPayloadSize) {
            // A full buffer goes out at once as a "Vg" packet, so copying resumes at offset 0.
            flushMessageSystem(false);
        }
    }
    if (written) {
        *written = total;
    }
    return 0;
}

int SPacket::flushMessageSystem(bool flush) {
    // An empty buffer sends nothing unless `flush` is set; then an empty "Vs" packet (head and
    // trailer only) is written.
    if (mFillCount == 0 && !flush) {
        return 0;
    }
    size_t payloadLength = mFillCount;
    uint16_t lengthWord = mFillCount;
    if (mCardEncrypted && payloadLength != 0) {
        // Example with 16-byte blocks: 37 bytes get 11 zero bytes of padding, giving 48 bytes and
        // the length word 48 | (11 << 12).
        size_t pad = (AES::kBlockSize - payloadLength % AES::kBlockSize) % AES::kBlockSize;
        memset(mPayload + payloadLength, 0, pad);
        payloadLength += pad;
        lengthWord = static_cast<uint16_t>(payloadLength | (pad << kPadShift));
        encryptBlocks(*mSessionCipher, mPayload, payloadLength);
    }
    // The buffer is spent whether or not the stream takes it.
    mFillCount = 0;
    writePacket(flush ? "Vs" : "Vg", lengthWord, mPayload, payloadLength);
    return 0;
}

int SPacket::sendSessionKeys(bool cardStart) {
    if (cardStart) {
        // Encryption is decided at card start from the job flag, and the card-end call uses that
        // same decision even if the flag has changed since.
        mCardEncrypted = mJobDataEncrypt;
    }
    if (!mCardEncrypted) {
        return 0;
    }
    // The master key is set anew on each call, so a setMasterKey made between cards takes effect.
    mMasterCipher->set_key(mMasterKey, 256);

    unsigned char payload[kKeyPacketPayloadSize] = {};
    putU16LE(payload, cardStart ? kCardStartMarker : kCardEndMarker);
    putU16LE(payload + 2, static_cast<uint16_t>(kSessionKeySize));
    fillFromSystemRandom(payload + 4, kSessionKeySize);
    // The session cipher is keyed from the plain key before the payload is encrypted under the
    // master key; reversing the order would key it with ciphertext. Every later packet of the card
    // uses this key.
    mSessionCipher->set_key(payload + 4, 256);

    encryptBlocks(*mMasterCipher, payload, sizeof(payload));
    writePacket("Va", static_cast<uint16_t>(kKeyPacketPayloadSize | (kKeyPacketPad << kPadShift)),
                payload, sizeof(payload));
    // The plain key is gone from the payload after encryption, but this wipes the ciphertext copy
    // from the stack as well.
    explicit_bzero(payload, sizeof(payload));
    return 0;
}

void SPacket::writePacket(const char* kind, uint16_t lengthWord, const unsigned char* payload,
                          size_t payloadLength) {
    // A packet is the two kind bytes, the version, the length word, the payload and the two
    // trailer bytes.
    mHead[0] = static_cast<unsigned char>(kind[0]);
    mHead[1] = static_cast<unsigned char>(kind[1]);
    putU16LE(mHead + 2, kPacketVersion);
    putU16LE(mHead + 4, lengthWord);
    writeOut(mHead, sizeof(mHead));
    writeOut(payload, payloadLength & kLengthMask);
    writeOut(kTrailer, sizeof(kTrailer));
}

void SPacket::writeOut(const void* data, size_t size) {
    // A null stream writes to standard output; an empty write returns before touching the stream.
    FILE* stream = mOut ? mOut : stdout;
    if (size == 0) {
        return;
    }
    // A short write or a stream error is logged with the errno text and thrown as
    // ERROR_IOS_BASE_FAILURE.
    if (fwrite(data, 1, size, stream) != size || ferror(stream)) {
        RDF_LOG("Writing the job stream failed: %s", strerror(errno));
        throw RdfException(ERROR_IOS_BASE_FAILURE);
    }
}
