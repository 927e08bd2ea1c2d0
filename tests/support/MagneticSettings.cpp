// SPDX-License-Identifier: Apache-2.0
#include "MagneticSettings.h"

// Files one track's settings into a SnapshotBuilder under the category for its number, leaving out
// each property named in settings.missing.
void addMagneticTrackSettings(SnapshotBuilder& builder, int trackNumber,
                              const MagneticTrackSettings& settings) {
    // A track number of 1 or 2 picks its own category; any other number, 0 included, gives Track3.
    const EnumCategory::Category category = trackNumber == 1 ? EnumCategory::MagneticEncodingTrack1
                                            : trackNumber == 2
                                                ? EnumCategory::MagneticEncodingTrack2
                                                : EnumCategory::MagneticEncodingTrack3;
    auto put = [&](EnumProperty::Property property, const auto& value) {
        if (settings.missing.count(property) == 0) {
            builder.set(category, property, value);
        }
    };
    // Passing c_str() selects the builder's const char* overload, so the symbolic values are
    // stored as text.
    put(EnumProperty::Mode, settings.mode.c_str());
    put(EnumProperty::LRCGeneration, settings.lrc.c_str());
    put(EnumProperty::Parity, settings.parity.c_str());
    put(EnumProperty::Offset, settings.offset.c_str());
    put(EnumProperty::Size, settings.size);
    put(EnumProperty::Density, settings.density);
    put(EnumProperty::ReverseBitOrder, settings.reverseBitOrder);
    put(EnumProperty::AddLeadingZeros, settings.addLeadingZeros);
}
