// SPDX-License-Identifier: Apache-2.0
#include "QueryPackets.h"

// getRibbonInfo and getFilmInfo differ only in their sixth byte.
const QueryPacket getRibbonInfo = makeQueryPacket({1, 0, 7, 0, 0, 0, 0, 0});
const QueryPacket getFilmInfo = makeQueryPacket({1, 0, 7, 0, 0, 1, 0, 0});
const QueryPacket getLaminateInfo = makeQueryPacket({1, 0, 19, 4, 0, 0, 0, 0});
// These packets are built once, at static initialisation.
const QueryPacket getInstalledOptions = makeQueryPacket({1, 0, 8, 0, 0, 0, 0, 0});
