// SPDX-License-Identifier: Apache-2.0
#include "HeatHistoryKernels.h"

#include "ThermalDiffusion.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// Every loop is built twice, for AVX2 and for the x86-64 baseline; the loader picks one.
// RDF_BASELINE_KERNELS builds the baseline only, so that its code can be tested on any machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(RDF_BASELINE_KERNELS)
#define RDF_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RDF_VECTOR_CLONES
#endif

namespace heatHistoryKernels {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(RDF_BASELINE_KERNELS)
// This is defined only where the AVX2 gather helpers are compiled. The public lookups test it, and
// without it they run their plain loops over the whole line.
#define RDF_TABLE_GATHERS 1

// The table lookups of a line with the processor's gather instruction, eight pixels at a time;
// returns how many pixels were done. The vectorised plain loops would take the eight entries
// one by one.
__attribute__((target("avx2"))) int gatherHeatValues(int count, const uint8_t* in,
                                                     const int32_t* targetOf, int32_t* level,
                                                     int32_t* target) {
    // The loop does whole groups of eight only and returns where it stopped, always a multiple of
    // 8 no larger than count. For count 20 it returns 16, and the caller's plain loop finishes
    // pixels 16 to 19.
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Eight heat bytes are widened to 32-bit lanes. Since each is 0..255, it indexes the
        // 256-entry target table directly, with scale 4 for int32 entries.
        const __m256i values =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(level + i), values);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            _mm256_i32gather_epi32(targetOf, values, 4));
    }
    return i;
}

// The gathered version of lookUpPatterns. Lane k takes its own history from history[i+k+1] and its
// neighbours from history[i+k] and history[i+k+2], hence the three loads one byte apart.
__attribute__((target("avx2"))) int gatherPatterns(int count, const uint8_t* history,
                                                   const int32_t* levelOf, const int32_t* targetOf,
                                                   int32_t* level, int32_t* target) {
    const __m256i low3 = _mm256_set1_epi32(7);
    const __m256i low5 = _mm256_set1_epi32(31);
    int i = 0;
    // The loads read history[i .. i + 9].
    for (; i + 8 <= count; i += 8) {
        const __m256i left =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(history + i)));
        const __m256i own = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(history + i + 1)));
        const __m256i right = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(history + i + 2)));
        // The pattern is (own & 31) << 6 | (right & 7) << 3 | (left & 7), at most 31*64 + 7*8 + 7
        // = 2047. For example, own 5, right 3 and left 1 give 320 + 24 + 1 = 345. It must match
        // the plain loop of lookUpPatterns bit for bit.
        const __m256i pattern =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(own, low5), 6),
                                            _mm256_slli_epi32(_mm256_and_si256(right, low3), 3)),
                            _mm256_and_si256(left, low3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(level + i),
                            _mm256_i32gather_epi32(levelOf, pattern, 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            _mm256_i32gather_epi32(targetOf, pattern, 4));
    }
    return i;
}

bool hasGathers() {
    // The CPU check runs once, on first call, and the function-local static keeps its answer for
    // every later line.
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

#endif

} // namespace

void lookUpHeatValues(int count, const uint8_t* __restrict in, const int32_t* __restrict targetOf,
                      int32_t* __restrict level, int32_t* __restrict target) {
    // Without gathers, i stays 0 and the plain loop below does the whole line. With them, it
    // starts where the gather stopped.
    int i = 0;
#ifdef RDF_TABLE_GATHERS
    if (hasGathers()) {
        i = gatherHeatValues(count, in, targetOf, level, target);
    }
#endif
    for (; i < count; ++i) {
        level[i] = in[i];
        target[i] = targetOf[in[i]];
    }
}

RDF_VECTOR_CLONES
void shiftHistory(int count, const uint8_t* __restrict in, uint8_t* __restrict history) {
    // columns[i] is history[i + 2], the history byte of column i + 1.
    uint8_t* columns = history + 2;
    if (in == nullptr) {
        for (int i = 0; i < count; ++i) {
            // With no new line, every column just ages one bit and takes 0 as its newest bit.
            columns[i] = static_cast<uint8_t>(columns[i] << 1);
        }
        return;
    }
    // next[i] is in[i + 1], the pixel of the same column as columns[i].
    const uint8_t* next = in + 1;
    for (int i = 0; i + 1 < count; ++i) {
        // Each line pushes one on/off bit in at bit 0, and the uint8_t cast drops bit 7, so a byte
        // keeps the last eight lines. For example, 0b00000101 with an on pixel becomes 0b00001011.
        columns[i] = static_cast<uint8_t>((columns[i] << 1) | (next[i] != 0 ? 1 : 0));
    }
    if (count > 0) {
        // The last entry is the column past the line, which has no input pixel, so it only shifts.
        columns[count - 1] = static_cast<uint8_t>(columns[count - 1] << 1);
    }
}

void lookUpPatterns(int count, const uint8_t* __restrict history, const int32_t* __restrict levelOf,
                    const int32_t* __restrict targetOf, int32_t* __restrict level,
                    int32_t* __restrict target) {
    int i = 0;
#ifdef RDF_TABLE_GATHERS
    if (hasGathers()) {
        i = gatherPatterns(count, history, levelOf, targetOf, level, target);
    }
#endif
    // This is the plain tail, or the whole line without gathers. It uses the same pattern layout
    // as gatherPatterns, so both give identical table entries.
    for (; i < count; ++i) {
        const int pattern =
            ((history[i + 1] & 31) << 6) | ((history[i + 2] & 7) << 3) | (history[i] & 7);
        level[i] = levelOf[pattern];
        target[i] = targetOf[pattern];
    }
}

namespace {

// The energy a written level delivers.
inline int32_t deliveredEnergy(int32_t corrected, int32_t own, const Coefficients& c) {
    using namespace int32wrap;
    // The wrapping add and mul keep the 32-bit register behaviour, and / 2 truncates toward zero,
    // so -3 gives -1. For example, corrected 100, multiplier 3, own 50 and offset 10 give (300 +
    // 50 + 10) / 2 = 180.
    return add(add(mul(corrected, c.multiplier), own), c.energyOffset) / 2;
}

inline int32_t clampedLevel(int32_t level) {
    // For example, 300 becomes 255 and -5 becomes 0, so every corrected level fits a heat byte.
    return level < 0 ? 0 : (level > 255 ? 255 : level);
}

// The error remembered for the next line.
inline int32_t nextError(int32_t element, int32_t previousTarget, int32_t error,
                         const Coefficients& c) {
    using namespace int32wrap;
    // The old error decays by errorMultiplier / 256 before the new element-minus-target difference
    // is added. With a multiplier of 128, an error of 40 contributes 20.
    return add(sub(element, previousTarget), mul(error, c.errorMultiplier) / 256);
}

} // namespace

RDF_VECTOR_CLONES
void correctLevels(int count, const int32_t* __restrict level, const int32_t* __restrict target,
                   const int32_t* __restrict element, const int32_t* __restrict error,
                   const Coefficients& coefficients, int32_t* __restrict corrected,
                   int32_t* __restrict energy) {
    using namespace int32wrap;
    // The local copy cannot be changed through the restrict output pointers, so the loop can keep
    // the coefficients in registers.
    const Coefficients c = coefficients;
    const int32_t* own = element + 2;
    const int32_t* errorNext = error + 1;
    for (int i = 0; i < count; ++i) {
        int32_t level2 = clampedLevel(
            add(level[i], mul(sub(sub(target[i], own[i]), errorNext[i]), c.speed) / 4096));
        corrected[i] = level2;
        energy[i] = deliveredEnergy(level2, own[i], c);
    }
}

namespace {

// quotient[i] = numerator[i] / divisor, in a loop of its own so that it runs on vector units;
// the two may be the same array.
RDF_VECTOR_CLONES
void divideAll(int count, const int32_t* numerator, const TruncatingDivider& divisor,
               int32_t* quotient) {
    // numerator and quotient are not restrict, so the in-place calls made by the six-neighbour
    // loops are allowed.
    const TruncatingDivider d = divisor;
    for (int i = 0; i < count; ++i) {
        quotient[i] = d.divide(numerator[i]);
    }
}

} // namespace

RDF_VECTOR_CLONES
void correctLevelsSixNeighbour(int count, const int32_t* __restrict target,
                               const int32_t* __restrict element, const int32_t* __restrict bulk,
                               const Coefficients& coefficients, int32_t* __restrict scratch,
                               int32_t* __restrict corrected, int32_t* __restrict energy) {
    using namespace int32wrap;
    const Coefficients c = coefficients;
    for (int i = 0; i < count; ++i) {
        const int32_t own = element[i + 2];
        const int32_t twoOwn = mul(2, own);
        // The bulk pull compares the two bulk cells B[i+2] and B[i+3] with twice the own element
        // energy and weights the difference by flow3. The side pull does the same with the left
        // and right elements and flow2.
        const int32_t bulkPull = mul(sub(add(bulk[i + 2], bulk[i + 3]), twoOwn), c.flow3);
        const int32_t sidePull = mul(sub(add(element[i + 1], element[i + 3]), twoOwn), c.flow2);
        const int32_t predicted = add(own, add(bulkPull, sidePull) / 4096);
        // Only the numerator is computed here. The division by the energy multiplier runs in
        // divideAll, so this loop has no division in it.
        scratch[i] = sub(sub(target[i], mul(predicted, c.compSpeedDyesub)), c.energyOffset);
    }
    divideAll(count, scratch, c.energyDivider, corrected);
    for (int i = 0; i < count; ++i) {
        // Clamping follows the division, so the energy below is computed from the level actually
        // stored.
        const int32_t level = clampedLevel(corrected[i]);
        corrected[i] = level;
        energy[i] = deliveredEnergy(level, element[i + 2], c);
    }
}

RDF_VECTOR_CLONES
void storeLevels(int count, const int32_t* __restrict corrected, uint8_t* __restrict out) {
    for (int i = 0; i < count; ++i) {
        // corrected is already 0..255, so the narrowing cast loses nothing.
        out[i] = static_cast<uint8_t>(corrected[i]);
    }
}

RDF_VECTOR_CLONES
void diffuse(int count, const int32_t* __restrict energy, const int32_t* __restrict bulk,
             const int32_t* __restrict previousTarget, const Coefficients& coefficients,
             int32_t* __restrict elementOut, int32_t* __restrict bulkOut,
             int32_t* __restrict error) {
    const Coefficients c = coefficients;
    for (int i = 0; i < count; ++i) {
        // Reading energy[i - 2] and energy[i - 1] needs two valid entries before the pointer for
        // the first pixels, as the header requires.
        const int32_t e2 = energy[i - 2];
        const int32_t e1 = energy[i - 1];
        const int32_t e = energy[i];
        const int32_t b0 = bulk[i];
        const int32_t b1 = bulk[i + 1];
        const int32_t b2 = bulk[i + 2];
        const int32_t w1 =
            thermal::re4(e2, e1, e, b0, b1, c.flow1, c.flow2, c.flow3, thermal::kElementCap);
        const int32_t w3 =
            thermal::re4(b0, b1, b2, e2, e1, c.flow4, c.flow5, c.flow7, thermal::kBulkCap);
        elementOut[i] = w1;
        bulkOut[i] = w3;
        // error[i] is read before it is overwritten, so the update in place uses the previous
        // line's error.
        error[i] = nextError(w1, previousTarget[i], error[i], c);
    }
}

RDF_VECTOR_CLONES
void diffuseSixNeighbour(int count, const int32_t* __restrict energy,
                         const int32_t* __restrict bulk, const int32_t* __restrict previousTarget,
                         const Coefficients& coefficients, int32_t* __restrict scratch,
                         int32_t* __restrict elementOut, int32_t* __restrict bulkOut,
                         int32_t* __restrict error) {
    using namespace int32wrap;
    const Coefficients c = coefficients;
    // The bulk coupling B[j] * 10 / divider of every position the line reads.
    for (int j = 0; j < count + 2; ++j) {
        scratch[j] = mul(bulk[j], 10);
    }
    // The division runs in place on scratch, leaving bulk untouched for the b0..b2 reads below.
    divideAll(count + 2, scratch, c.bulkDivider, scratch);
    for (int i = 0; i < count; ++i) {
        const int32_t e2 = energy[i - 2];
        const int32_t e1 = energy[i - 1];
        const int32_t e = energy[i];
        const int32_t b0 = bulk[i];
        const int32_t b1 = bulk[i + 1];
        const int32_t b2 = bulk[i + 2];
        const int32_t w1 =
            thermal::re6(100, 100, e2, e1, e, b0, b1, c.flow1, c.flow2, c.flow3, c.flow1);
        // The bulk update takes the precomputed couplings of positions i and i + 2 instead of
        // dividing inside the loop.
        const int32_t w3 = thermal::re6(e2, e1, b0, b1, b2, scratch[i], scratch[i + 2], c.flow4,
                                        c.flow5, c.flow6, c.flow7);
        elementOut[i] = w1;
        bulkOut[i] = w3;
        // As in diffuse, the error update uses the new element energy w1 and the error read before
        // this write.
        error[i] = nextError(w1, previousTarget[i], error[i], c);
    }
}

} // namespace heatHistoryKernels
