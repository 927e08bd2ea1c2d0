// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AES.h"
#include "JobMasterKey.h"
#include "JobSectionSettings.h"

class MagneticEncoder;
class Properties;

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

    // --- Card and job sections ---

    // Settings of the sections, read afresh at a card start and at every ribbon.
    int initProperties(boost::shared_ptr<Properties> props);
    int updateRibbonProperties(boost::shared_ptr<Properties> props);
    const JobSectionSettings& getSettings() const { return mSettings; }

    // Top of form of the job information: -4 x the horizontal image position, as a 16-bit word.
    uint16_t getSendTOF() const;

    // Section 0 in a flush packet of its own.
    int sendStartOfPrintJob();
    // Section 1.
    int sendJobInformationSection();
    // Section 3 (retransfer printers).
    int sendIntFilmSettingsSection();
    // Sections 4 (card start) and 21 (card end) for standard laminators; nothing without a side.
    int sendLaminationSectionExtended(bool cardStart);
    // Sections 4 and 21 for the Solvane laminator; nothing when neither cartridge is used.
    int sendLaminationSectionSolvane(bool cardStart);
    // Section 9 and one section 10 per non-empty track, when the encoder holds data.
    int sendMagEncodeSection(MagneticEncoder* encoder);
    // Sections 17 and 18 around an image transfer; the speed follows the dwell time.
    int sendImageTransferSections(double dwellTime);
    // Flushes what is buffered, then buffers section 99.
    int sendEndofJobSection();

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
    JobSectionSettings mSettings;
};
