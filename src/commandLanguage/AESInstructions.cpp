// SPDX-License-Identifier: Apache-2.0
#include "AESInstructions.h"

#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RDF_AES_INSTRUCTIONS 1
#endif

namespace aesInstructions {

#ifdef RDF_AES_INSTRUCTIONS

bool available() {
    static const bool supported = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    return supported;
}

namespace {

constexpr int kMaxRounds = 14;
// Blocks in flight: one AES round instruction has a latency of several cycles but a new one can
// start every cycle, so eight independent blocks keep the unit busy.
constexpr size_t kLanes = 8;

} // namespace

__attribute__((target("aes,sse2"))) void encryptBlocks(const unsigned char* roundKeys, int rounds,
                                                       const unsigned char* input,
                                                       unsigned char* output, size_t blocks) {
    __m128i key[kMaxRounds + 1];
    for (int r = 0; r <= rounds; ++r) {
        key[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 16 * r));
    }
    const __m128i* in = reinterpret_cast<const __m128i*>(input);
    __m128i* out = reinterpret_cast<__m128i*>(output);
    size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) {
        __m128i state[kLanes];
        for (size_t lane = 0; lane < kLanes; ++lane) {
            state[lane] = _mm_xor_si128(_mm_loadu_si128(in + i + lane), key[0]);
        }
        for (int r = 1; r < rounds; ++r) {
            for (size_t lane = 0; lane < kLanes; ++lane) {
                state[lane] = _mm_aesenc_si128(state[lane], key[r]);
            }
        }
        // Stored only after every block of the group was read, so the bytes may be encrypted
        // in place.
        for (size_t lane = 0; lane < kLanes; ++lane) {
            _mm_storeu_si128(out + i + lane, _mm_aesenclast_si128(state[lane], key[rounds]));
        }
    }
    for (; i < blocks; ++i) {
        __m128i state = _mm_xor_si128(_mm_loadu_si128(in + i), key[0]);
        for (int r = 1; r < rounds; ++r) {
            state = _mm_aesenc_si128(state, key[r]);
        }
        _mm_storeu_si128(out + i, _mm_aesenclast_si128(state, key[rounds]));
    }
}

#else

bool available() {
    return false;
}

void encryptBlocks(const unsigned char*, int, const unsigned char*, unsigned char*, size_t) {
    std::abort();
}

#endif

} // namespace aesInstructions
