// SPDX-License-Identifier: Apache-2.0
#include "EnumCardType.h"

// The 17 here must match the extern in the header. No enum numbers these rows and no lookup reads
// them, so in the shown code a row's position carries no meaning. The last row follows the same
// catch-all pattern as the other tables, whose lookups return that row for a name they do not
// match.
const std::string gEnumCardTypeStrings[17] = {"VornaLustrel",
                                              "VornaLustrelIII",
                                              "QelKorrelStandard41xx",
                                              "QelKorrelComposite43xx",
                                              "QelVestinStandardQRx50B",
                                              "QelVestinCompositeQTx50B",
                                              "QelMarloStandard62xx",
                                              "QelMarloComposite63xx",
                                              "QelTessupStandard78x0",
                                              "QelTessupComposite78x6",
                                              "QelTessupKorrelStd78x1",
                                              "QelTessupKorrelComp78x7",
                                              "PelagoDunrevStandardKDISO",
                                              "PelagoDunrevXTCompositeKDIXT",
                                              "QelBrovanComposite",
                                              "QelBrovanPVC",
                                              "Unknown"};
