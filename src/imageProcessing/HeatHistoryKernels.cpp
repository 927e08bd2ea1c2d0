#include "HeatHistoryKernels.h"

#include "ThermalDiffusion.h"

// Every loop is built twice, for AVX2 and for the x86-64 baseline; the loader picks one.
// RDF_BASELINE_KERNELS builds the baseline only, so that its code can be tested on any machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(RDF_BASELINE_KERNELS)
#define RDF_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RDF_VECTOR_CLONES
#endif

namespace heatHistoryKernels {

RDF_VECTOR_CLONES
void lookUpHeatValues(int count, const uint8_t* __restrict in, const int32_t* __restrict targetOf,
                      int32_t* __restrict level, int32_t* __restrict target) {
    for (int i = 0; i < count; ++i) {
        level[i] = in[i];
        target[i] = targetOf[in[i]];
    }
}

RDF_VECTOR_CLONES
void shiftHistory(int count, const uint8_t* __restrict in, uint8_t* __restrict history) {
    uint8_t* columns = history + 2;
    if (in == nullptr) {
        for (int i = 0; i < count; ++i) {
            columns[i] = static_cast<uint8_t>(columns[i] << 1);
        }
        return;
    }
    const uint8_t* next = in + 1;
    for (int i = 0; i + 1 < count; ++i) {
        columns[i] = static_cast<uint8_t>((columns[i] << 1) | (next[i] != 0 ? 1 : 0));
    }
    if (count > 0) {
        columns[count - 1] = static_cast<uint8_t>(columns[count - 1] << 1);
    }
}

RDF_VECTOR_CLONES
void lookUpPatterns(int count, const uint8_t* __restrict history, const int32_t* __restrict levelOf,
                    const int32_t* __restrict targetOf, int32_t* __restrict level,
                    int32_t* __restrict target) {
    for (int i = 0; i < count; ++i) {
        const int pattern =
            ((history[i + 1] & 31) << 6) | ((history[i + 2] & 7) << 3) | (history[i] & 7);
        level[i] = levelOf[pattern];
        target[i] = targetOf[pattern];
    }
}

RDF_VECTOR_CLONES
void correctLevels(int count, const int32_t* __restrict level, const int32_t* __restrict target,
                   const int32_t* __restrict own, const int32_t* __restrict errorNext,
                   int32_t speed, int32_t multiplier, int32_t energyOffset,
                   int32_t* __restrict corrected, int32_t* __restrict energy) {
    using namespace int32wrap;
    for (int i = 0; i < count; ++i) {
        int32_t c = add(level[i], mul(sub(sub(target[i], own[i]), errorNext[i]), speed) / 4096);
        c = c < 0 ? 0 : (c > 255 ? 255 : c);
        corrected[i] = c;
        energy[i] = add(add(mul(c, multiplier), own[i]), energyOffset) / 2;
    }
}

RDF_VECTOR_CLONES
void storeLevels(int count, const int32_t* __restrict corrected, uint8_t* __restrict out) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<uint8_t>(corrected[i]);
    }
}

RDF_VECTOR_CLONES
void diffuse(int count, const int32_t* __restrict energy, const int32_t* __restrict bulk,
             const int32_t* __restrict previousTarget, const Flows& flows,
             int32_t* __restrict elementOut, int32_t* __restrict bulkOut,
             int32_t* __restrict error) {
    using namespace int32wrap;
    const Flows f = flows;
    for (int i = 0; i < count; ++i) {
        const int32_t e2 = energy[i - 2];
        const int32_t e1 = energy[i - 1];
        const int32_t e = energy[i];
        const int32_t b0 = bulk[i];
        const int32_t b1 = bulk[i + 1];
        const int32_t b2 = bulk[i + 2];
        const int32_t w1 =
            thermal::re4(e2, e1, e, b0, b1, f.flow1, f.flow2, f.flow3, thermal::kElementCap);
        const int32_t w3 =
            thermal::re4(b0, b1, b2, e2, e1, f.flow4, f.flow5, f.flow7, thermal::kBulkCap);
        elementOut[i] = w1;
        bulkOut[i] = w3;
        error[i] = add(sub(w1, previousTarget[i]), mul(error[i], f.errorMultiplier) / 256);
    }
}

} // namespace heatHistoryKernels
