// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <set>
#include <string>

#include "EnumCategory.h"
#include "SnapshotBuilder.h"

// The encoding settings of one magnetic track, as the model document would give them.
struct MagneticTrackSettings {
    std::string mode = "ISO";
    std::string lrc = "None";
    std::string parity = "None";
    std::string offset = "Zero";
    unsigned int size = 5;
    unsigned int density = 75;
    bool reverseBitOrder = false;
    bool addLeadingZeros = false;
    // Properties left out of the snapshot.
    std::set<EnumProperty::Property> missing;
};

// Files the settings under MagneticEncodingTrack1, 2 or 3.
void addMagneticTrackSettings(SnapshotBuilder& builder, int trackNumber,
                              const MagneticTrackSettings& settings);
