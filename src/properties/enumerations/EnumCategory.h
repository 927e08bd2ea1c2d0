// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Categories under which the printer model files its properties.
// Each table row is the name of the value with that number; the lookups ignore letter case and
// give the last row when no other row matches.

namespace EnumCategory {
enum Category {
    BlackThreshold,
    WhiteLevel,
    Card,
    DeviceOptions,
    HeatHistoryStandard,
    HeatHistoryBest,
    HeatHistoryFast,
    Hidden,
    ImageColor,
    ImagePosition,
    ImageTransfer,
    Lamination,
    Lamination1,
    Lamination2,
    MagneticEncoding,
    MagneticEncodingTrack1,
    MagneticEncodingTrack2,
    MagneticEncodingTrack3,
    MediaSupport,
    WrinkleCompensation,
    Flattener,
    Unknown
};

const std::string& getEnumCategoryString(Category value);
Category getEnumCategoryFromString(const std::string& name);
} // namespace EnumCategory

extern const std::string gEnumCategoryStrings[22];
