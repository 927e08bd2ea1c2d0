#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "AES.h"
#include "JobMasterKey.h"

// Cuts the section stream of a document into framed packets ("Vg" data, "Vs" flush), encrypts
// their payloads when the job asks for it and announces the session keys ("Va" packets).
class SPacket {
public:
    static constexpr unsigned kPayloadSize = 512;
    static constexpr size_t kSessionKeySize = 32;

    // A null stream means standard output.
    explicit SPacket(FILE* out);
    ~SPacket();
    SPacket(const SPacket&) = delete;
    SPacket& operator=(const SPacket&) = delete;

    int initMessageSystem();

    // Appends section bytes (length modulo 65536); a full payload leaves at once as a data packet.
    int sendMessageData(const void* data, unsigned length, unsigned* written);

    // Writes the buffered bytes as one packet: "Vs" when flush is true, else "Vg" (nothing for an
    // empty "Vg"). Throws RdfException(ERROR_IOS_BASE_FAILURE) when the stream refuses bytes.
    int flushMessageSystem(bool flush);

    // At a card start (true) decides whether the card is encrypted; when it is, draws a fresh
    // session key, puts it in force and announces it. At the card end (false) the same for an
    // encrypted card.
    int sendSessionKeys(bool cardStart);

    // The job-encryption setting. It is latched by the next card start, so a card is never
    // encrypted under a key that was not announced for it.
    void setJobDataEncrypt(bool encrypt) { mJobDataEncrypt = encrypt; }
    bool getJobDataEncrypt() const { return mJobDataEncrypt; }

    // Replaces the master key (kJobMasterKeySize bytes) that encrypts the session-key packets.
    void setMasterKey(const unsigned char* key);

private:
    void writePacket(const char* kind, uint16_t lengthWord, const unsigned char* payload,
                     size_t payloadLength);
    void writeOut(const void* data, size_t size);

    FILE* mOut;
    unsigned char mHead[6];
    unsigned char mPayload[kPayloadSize];
    uint16_t mFillCount;
    bool mJobDataEncrypt;
    bool mCardEncrypted;
    unsigned char mMasterKey[kJobMasterKeySize];
    std::unique_ptr<AES> mSessionCipher;
    std::unique_ptr<AES> mMasterCipher;
};
