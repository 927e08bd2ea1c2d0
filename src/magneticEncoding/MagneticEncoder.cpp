// SPDX-License-Identifier: Apache-2.0
#include "MagneticEncoder.h"

#include <cstring>
#include <exception>
#include <memory>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "PropUtilMagEncoding.h"
#include "Properties.h"
#include "RdfException.h"
#include "SettingReads.h"

// Creates all three tracks of kTrackCapacity characters each. If any allocation throws, the tracks
// already made are released and the failure becomes ERROR_BAD_ALLOC, with the index of the failing
// track in the log.
MagneticEncoder::MagneticEncoder()
    : mTrackCount(kTrackCount), mCoercivity(0), mShiftDataLeft(false), mDataWritten(false),
      mCharacters(), mBits() {
    int index = 0;
    try {
        for (; index < kTrackCount; ++index) {
            // Owned before the vector grows, so a failed growth frees the track too.
            mTracks.push_back(std::make_unique<Track>(kTrackCapacity));
        }
    } catch (const std::exception& e) {
        mTracks.clear();
        RDF_LOG("Magnetic track memory allocation error %s, TrackNo: %i", e.what(), index);
        throw RdfException(ERROR_BAD_ALLOC);
    }
}

MagneticEncoder::~MagneticEncoder() {}

int MagneticEncoder::initMagEncodingProperties(boost::shared_ptr<Properties> props) {
    mProperties = props;
    PropUtilMagEncoding magEncoding(props);
    // The fallbacks first, since the encoder keeps the last card's settings.
    mCoercivity = 0;
    SettingReads()
        .read(mCoercivity, magEncoding, &PropUtilMagEncoding::getCoercivity)
        .report("Error retrieving property: magEncoding.getCoercivity, code: %x");
    mShiftDataLeft = false;
    SettingReads()
        .read(mShiftDataLeft, magEncoding, &PropUtilMagEncoding::getShiftDataLeft)
        .report("Error retrieving property: magEncoding.getShiftDataLeft, code: %x");
    // Tracks are numbered from 1 when they read their own settings.
    for (int i = 0; i < kTrackCount; ++i) {
        mTracks[static_cast<size_t>(i)]->initTrackProperties(props, i + 1);
    }
    return 0;
}

// Maps the public track numbers 1 to 3 onto indices 0 to 2; any other number fails with
// ERROR_INVALID_ARGUMENT.
Track& MagneticEncoder::trackAt(int track) {
    if (track < 1 || track > kTrackCount) {
        RDF_LOG("Track Count out of range = %i", track);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    return *mTracks[static_cast<size_t>(track - 1)];
}

int MagneticEncoder::writeData(int track, const char* text) {
    Track& target = trackAt(track);
    // Appends character by character up to the NUL, which is not stored; an empty text still marks
    // data as written.
    for (const char* c = text; *c != '\0'; ++c) {
        target.addData(*c);
    }
    mDataWritten = true;
    return 0;
}

void MagneticEncoder::clearData() {
    for (const std::unique_ptr<Track>& track : mTracks) {
        track->clearData();
    }
    mDataWritten = false;
}

int MagneticEncoder::getTrackCount() const {
    // Only track 2 (index 1) decides: its JIS mode reduces the card to one track.
    return mTracks[1]->getEncodingMode() == EnumPropertyValue::JIS ? 1 : mTrackCount;
}

int MagneticEncoder::getNonEmptyTrackCount() const {
    int count = 0;
    for (const std::unique_ptr<Track>& track : mTracks) {
        // Counts every track that has content, whatever the mode.
        count += track->getFillCount() > 0 ? 1 : 0;
    }
    return count;
}

int MagneticEncoder::getConvertedCoercivity() const {
    switch (mCoercivity) {
    case 300:
        return 1;
    case 600:
        return 2;
    case 4000:
        return 3;
    default:
        return 0;
    }
}

int MagneticEncoder::getTrackData(int track, SMagTrackData* record) {
    Track& source = trackAt(track);
    // One byte beyond the track capacity holds the NUL that encodeData stops at.
    char text[kTrackCapacity + 1];
    int count = source.getContent(text);
    if (count == 0) {
        return 0;
    }
    text[count] = '\0';
    unsigned char output[SMagTrackData::kDataSize];
    int n = encodeData(track, reinterpret_cast<const unsigned char*>(text), output);
    // An encoding of 255 bytes or more fails the card before the record is changed.
    if (n >= 255) {
        RDF_LOG("Track Data out of range = %i", n);
        throw RdfException(ERROR_OUT_OF_RANGE);
    }
    // Only the low 16 bits of the density fit the record.
    record->bitDensity = static_cast<uint16_t>(source.getBitDensity() & 0xFFFFu);
    memcpy(record->data, output, static_cast<size_t>(n));
    // The rest of the data is zeroed, so no bytes of an earlier track remain in the record.
    memset(record->data + n, 0, static_cast<size_t>(SMagTrackData::kDataSize - n));
    return n + 4;
}

// Records are packed from slot 0. An empty track's slot is written but not counted, so the next
// track overwrites it: with track 1 empty and tracks 2 and 3 filled, recordCount ends at 2, with
// tracks 2 and 3 in slots 0 and 1.
void MagneticEncoder::encodeCard(MagneticCardData& out) {
    out.coercivityCode = getConvertedCoercivity();
    out.nonEmptyTrackCount = getNonEmptyTrackCount();
    out.recordCount = 0;
    const int count = getTrackCount();
    for (int t = 1; t <= count; ++t) {
        MagneticTrackRecord& record = out.records[out.recordCount];
        // With a single track, the record is always track 2.
        record.trackNumber = count == 1 ? 2 : t;
        record.sectionLength = getTrackData(record.trackNumber, &record.data);
        if (record.sectionLength > 0) {
            ++out.recordCount;
        }
    }
}
