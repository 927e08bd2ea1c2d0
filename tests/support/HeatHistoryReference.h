// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <vector>

#include "HeatHistoryParameters.h"

// A plain, pixel-by-pixel transcription of the heat-history model, without lookup tables or
// reciprocals: every 32-bit operation is done in 64 bits and wrapped, every division is a plain
// truncating division. The optimised correction must give the same bytes.
void referenceHeatHistory(const HeatHistoryParameters& p, unsigned version, bool resin,
                          std::vector<uint8_t>& pixels, int width, int firstLine, int lastLine,
                          int first);
