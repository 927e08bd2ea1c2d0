// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

#include "TruncatingDivider.h"

// The heat-history models over one line, split into loops without dependencies from pixel to
// pixel so that they run on vector units. Together they give exactly the bytes and energies of
// the pixel-by-pixel model (32-bit wrapping arithmetic, truncating division).
//
// Buffer positions: pixel i reads the previous line's element energies A[i+1..i+3] (A[i+2] is its
// own), bulk energies B[i..i+3] and errors E[i..i+1]; its new energies belong to position i+1.
namespace heatHistoryKernels {

// The coefficients of one pass.
struct Coefficients {
    int32_t flow1, flow2, flow3, flow4, flow5, flow6, flow7;
    int32_t speed;           // four-neighbour gain of this pass
    int32_t compSpeedDyesub; // six-neighbour gain of both passes
    int32_t energyOffset;
    int32_t multiplier;              // heat value to energy in this pass
    int32_t errorMultiplier;         // decay of the error memory, in 1/256
    TruncatingDivider energyDivider; // by the energy multiplier (six-neighbour model)
    TruncatingDivider bulkDivider;   // by the bulk divider (six-neighbour model)
};

// Dye-sub levels: level[i] = in[i], target[i] = targetOf[in[i]].
void lookUpHeatValues(int count, const uint8_t* in, const int32_t* targetOf, int32_t* level,
                      int32_t* target);

// Takes the newest line into the on/off history of the columns after the first:
// history[i + 2] (column i + 1) moves up one bit and gets bit 0 when in[i + 1] is not 0, for i in
// 0 .. count-1; the column past the line, and every column when `in` is null, gets 0.
void shiftHistory(int count, const uint8_t* in, uint8_t* history);

// Resin levels by the history pattern of each column (history[i + 1]) and its left
// (history[i]) and right (history[i + 2]) neighbours.
void lookUpPatterns(int count, const uint8_t* history, const int32_t* levelOf,
                    const int32_t* targetOf, int32_t* level, int32_t* target);

// Four-neighbour model. corrected[i] = level[i] corrected towards target[i] from the element
// energy A[i+2] and the error E[i+1], clamped to 0..255; energy[i] = the energy that level
// delivers: (corrected x multiplier + A[i+2] + energyOffset) / 2.
void correctLevels(int count, const int32_t* level, const int32_t* target, const int32_t* element,
                   const int32_t* error, const Coefficients& c, int32_t* corrected,
                   int32_t* energy);

// Six-neighbour model: the level that delivers target[i] given the energy predicted from
// A[i+1..i+3] and B[i+2..i+3]; energy[i] as above.
// `scratch` holds count entries.
void correctLevelsSixNeighbour(int count, const int32_t* target, const int32_t* element,
                               const int32_t* bulk, const Coefficients& c, int32_t* scratch,
                               int32_t* corrected, int32_t* energy);

// Heat values of the corrected levels.
void storeLevels(int count, const int32_t* corrected, uint8_t* out);

// One diffusion step of both layers for every pixel i: energy[-2..count-1] holds the pixel
// energies (the two before the line are 0), bulk[0..count+1] the previous line's bulk layer,
// previousTarget[i] the target of pixel i-1 (0 for the first). Writes the new element and bulk
// energies of pixel i to elementOut[i] and bulkOut[i] and updates error[i] in place.
void diffuse(int count, const int32_t* energy, const int32_t* bulk, const int32_t* previousTarget,
             const Coefficients& c, int32_t* elementOut, int32_t* bulkOut, int32_t* error);
// The same with the six-neighbour model; `scratch` holds count + 2 entries.
void diffuseSixNeighbour(int count, const int32_t* energy, const int32_t* bulk,
                         const int32_t* previousTarget, const Coefficients& c, int32_t* scratch,
                         int32_t* elementOut, int32_t* bulkOut, int32_t* error);

} // namespace heatHistoryKernels
