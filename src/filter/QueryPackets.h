// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

#include "QueryPacket.h"

// The filter's query packets besides the status query (getstatus) that it shares with the status
// monitor.

// Where getLaminateInfo carries the laminator number: the low byte of its sixth payload word.
constexpr size_t LAMINATOR_NUMBER_OFFSET = 29;

extern const QueryPacket getRibbonInfo;
extern const QueryPacket getFilmInfo;
extern const QueryPacket getLaminateInfo;
extern const QueryPacket getInstalledOptions;
