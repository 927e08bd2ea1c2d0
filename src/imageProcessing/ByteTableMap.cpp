// SPDX-License-Identifier: Apache-2.0
#include "ByteTableMap.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RDF_BYTE_PERMUTES 1
#endif

namespace {

#ifdef RDF_BYTE_PERMUTES

// A 256-bit two-source byte permute picks from 64 table entries by the low six bits of each
// byte; bit 6 then chooses between the two such lookups of each half of the table and bit 7
// between the halves. The vectors are 256 bits wide, so the processor keeps its clock.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) int
mapWithPermutes(const uint8_t* table, const uint8_t* in, uint8_t* out, int count) {
    const __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table));
    const __m256i q1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 32));
    const __m256i q2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 64));
    const __m256i q3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 96));
    const __m256i q4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 128));
    const __m256i q5 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 160));
    const __m256i q6 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 192));
    const __m256i q7 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 224));
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __mmask32 bit6 = _mm256_test_epi8_mask(v, _mm256_set1_epi8(64));
        const __m256i low = _mm256_mask_blend_epi8(bit6, _mm256_permutex2var_epi8(q0, v, q1),
                                                   _mm256_permutex2var_epi8(q2, v, q3));
        const __m256i high = _mm256_mask_blend_epi8(bit6, _mm256_permutex2var_epi8(q4, v, q5),
                                                    _mm256_permutex2var_epi8(q6, v, q7));
        const __m256i mapped = _mm256_mask_blend_epi8(_mm256_movepi8_mask(v), low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mapped);
    }
    return i;
}

bool hasBytePermutes() {
    static const bool supported = __builtin_cpu_supports("avx512vbmi") &&
                                  __builtin_cpu_supports("avx512vl") &&
                                  __builtin_cpu_supports("avx512bw");
    return supported;
}

#endif

} // namespace

void mapThroughTable(const uint8_t* table, const uint8_t* in, uint8_t* out, int count) {
    int i = 0;
#ifdef RDF_BYTE_PERMUTES
    if (hasBytePermutes()) {
        i = mapWithPermutes(table, in, out, count);
    }
#endif
    for (; i < count; ++i) {
        out[i] = table[in[i]];
    }
}
