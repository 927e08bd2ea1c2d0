// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "SMagTrackData.h"
#include "Track.h"

class Properties;

// One encoded track of a card, ready for its magnetic track section.
struct MagneticTrackRecord {
    int trackNumber;   // 1 to 3
    int sectionLength; // record bytes + 4, as the section's length field
    SMagTrackData data;
};

// Everything the magnetic sections of one card need, encoded before any of it is sent.
struct MagneticCardData {
    int coercivityCode;
    int nonEmptyTrackCount;
    int recordCount;
    MagneticTrackRecord records[3];
};

// The magnetic-stripe data of the current card and its encoding into the bit patterns that the
// printer writes onto the stripe.
class MagneticEncoder {
public:
    static constexpr int kTrackCount = 3;
    static constexpr int kTrackCapacity = 512;

    MagneticEncoder();
    ~MagneticEncoder();
    MagneticEncoder(const MagneticEncoder&) = delete;
    MagneticEncoder& operator=(const MagneticEncoder&) = delete;

    // Reads the card's coercivity, shift mode and track settings.
    int initMagEncodingProperties(boost::shared_ptr<Properties> props);

    // Appends a text to track 1, 2 or 3.
    int writeData(int track, const char* text);
    void clearData();
    bool anyDataWritten() const { return mDataWritten; }

    // 1 when track 2 is encoded in JIS mode (it is then the only track), else 3.
    int getTrackCount() const;
    int getNonEmptyTrackCount() const;
    // Coercivity as the printer counts it: 300 Oe 1, 600 Oe 2, 4000 Oe 3, anything else 0.
    int getConvertedCoercivity() const;

    // Encodes one track into the record: 0 for an empty track (record untouched), else the
    // number of encoded bytes + 4.
    int getTrackData(int track, SMagTrackData* record);

    // Encodes every track that the magnetic sections will carry, so that a track that cannot
    // be encoded fails the card before anything of it is sent.
    void encodeCard(MagneticCardData& out);

    // Encodes a NUL-terminated text with the settings of track 1 to 3 into `output` (at least
    // SMagTrackData::kDataSize bytes); returns the number of bytes.
    int encodeData(int track, const unsigned char* input, unsigned char* output);

private:
    static constexpr int kWorkAreaSize = 256;

    Track& trackAt(int track);

    std::vector<std::unique_ptr<Track>> mTracks;
    int mTrackCount;
    boost::shared_ptr<Properties> mProperties;
    uint32_t mCoercivity;
    bool mShiftDataLeft;
    bool mDataWritten;
    unsigned char mCharacters[kWorkAreaSize];
    unsigned char mBits[kWorkAreaSize];
};
