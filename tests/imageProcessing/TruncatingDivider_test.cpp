// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "TruncatingDivider.h"

// Each quotient is checked against 64-bit division narrowed back to 32 bits. Widening keeps
// INT_MIN / -1 defined, and the narrowing wraps its 2^31 result back to INT_MIN.
TEST(TruncatingDivider, DividesExactlyLikeTruncatingDivision) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int32_t> small(-70000, 70000);
    std::vector<int32_t> divisors = {1,       -1,      2,           -2,      3,    7,
                                     10,      40,      64,          4096,    6000, -12345,
                                     INT_MAX, INT_MIN, INT_MIN + 1, 1 << 30, 65535};
    // Random divisors can come out as 0; those are skipped in the loop below.
    for (int i = 0; i < 40; ++i) {
        divisors.push_back(any(rng));
        divisors.push_back(small(rng));
    }
    std::vector<int32_t> numerators = {0, 1, -1, INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX - 1};
    for (int i = 0; i < 2000; ++i) {
        numerators.push_back(any(rng));
        numerators.push_back(small(rng));
    }
    for (int32_t d : divisors) {
        if (d == 0) {
            continue;
        }
        TruncatingDivider divider(d);
        for (int32_t n : numerators) {
            int32_t expected = static_cast<int32_t>(static_cast<int64_t>(n) / d);
            ASSERT_EQ(expected, divider.divide(n)) << n << " / " << d;
        }
        // A multiple and its neighbours around the truncation step.
        for (int64_t q : {-3, -1, 1, 5}) {
            int64_t m = q * d;
            for (int64_t n = m - 1; n <= m + 1; ++n) {
                if (n < INT_MIN || n > INT_MAX) {
                    continue;
                }
                ASSERT_EQ(static_cast<int32_t>(n / d), divider.divide(static_cast<int32_t>(n)));
            }
        }
    }
}

// Every small divisor against the extremes and the numbers around its multiples near them, where
// a rounded quotient would first show.
TEST(TruncatingDivider, SmallDivisorsAtTheEndsOfTheRange) {
    // Every divisor from -600 to 600 is tried.
    for (int32_t d = -600; d <= 600; ++d) {
        if (d == 0) {
            continue;
        }
        TruncatingDivider divider(d);
        const int64_t magnitude = d < 0 ? -int64_t(d) : int64_t(d);
        for (int64_t end : {int64_t(INT_MIN), int64_t(INT_MAX), int64_t(0)}) {
            // This is the multiple of |d| nearest the end, on the zero side. For d = 7 and INT_MAX
            // it is 306783378 x 7 = 2147483646. Numerators beyond INT_MAX are then skipped by the
            // range check.
            const int64_t multiple = end / magnitude * magnitude;
            for (int64_t n = multiple - 2 * magnitude; n <= multiple + 2 * magnitude; ++n) {
                if (n < INT_MIN || n > INT_MAX) {
                    continue;
                }
                const int32_t expected =
                    static_cast<int32_t>(static_cast<uint32_t>(n / d)); // INT_MIN / -1 wraps
                ASSERT_EQ(expected, divider.divide(static_cast<int32_t>(n))) << n << " / " << d;
            }
        }
    }
}
