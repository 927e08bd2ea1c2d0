// SPDX-License-Identifier: Apache-2.0
#include "EnumCategory.h"

#include "EnumNameLookup.h"

// Row i must be the name of enumerator i: the count 22 and the order follow the Category enum, and
// both functions below rely on that. A new category needs its name at the same position in both
// places and 22 raised here, in the header and in the lookup call.
const std::string gEnumCategoryStrings[22] = {"BlackThreshold",
                                              "WhiteLevel",
                                              "Card",
                                              "DeviceOptions",
                                              "HeatHistoryStandard",
                                              "HeatHistoryBest",
                                              "HeatHistoryFast",
                                              "Hidden",
                                              "ImageColor",
                                              "ImagePosition",
                                              "ImageTransfer",
                                              "Lamination",
                                              "Lamination1",
                                              "Lamination2",
                                              "MagneticEncoding",
                                              "MagneticEncodingTrack1",
                                              "MagneticEncodingTrack2",
                                              "MagneticEncodingTrack3",
                                              "MediaSupport",
                                              "WrinkleCompensation",
                                              "Flattener",
                                              "Unknown"};

namespace EnumCategory {
// The value must be an enumerator, 0 to 21. Lamination is number 11 and gives row 11,
// "Lamination".
const std::string& getEnumCategoryString(Category value) {
    return gEnumCategoryStrings[value];
}

// The row number becomes the enumerator by a cast, which is right only while the table order
// follows the enum. For example, "mediasupport" gives 18, MediaSupport, and "Lamination3" matches
// no row and gives 21, Unknown.
Category getEnumCategoryFromString(const std::string& name) {
    return static_cast<Category>(findEnumNameRow(gEnumCategoryStrings, 22, name));
}
} // namespace EnumCategory
