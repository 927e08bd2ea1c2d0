#pragma once

#include <cstdint>

// Division of signed 32-bit numbers by a divisor fixed at run time, truncating towards zero
// exactly like `/`, through a precomputed reciprocal: one 64 x 64 -> 128-bit multiplication in
// place of a hardware division per call.
//
// For a divisor d >= 2 the reciprocal is m = floor(2^64 / d) + 1; for every n < 2^32 the high 64
// bits of n * m are exactly floor(n / d), because n * (m * d - 2^64) < 2^64.
class TruncatingDivider {
public:
    // The divisor must not be 0.
    explicit TruncatingDivider(int32_t divisor = 1);

    int32_t divisor() const { return mDivisor; }

    // n / divisor, truncated towards zero; INT32_MIN / -1 wraps to INT32_MIN.
    int32_t divide(int32_t n) const {
        uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
        uint32_t quotient;
        if (mReciprocal == 0) {
            quotient = magnitude; // |divisor| is 1
        } else {
            unsigned __int128 product = static_cast<unsigned __int128>(magnitude) * mReciprocal;
            quotient = static_cast<uint32_t>(product >> 64);
        }
        if ((n < 0) != mNegative) {
            quotient = 0u - quotient;
        }
        return static_cast<int32_t>(quotient);
    }

private:
    int32_t mDivisor;
    bool mNegative;
    uint64_t mReciprocal; // 0 when |divisor| is 1
};
