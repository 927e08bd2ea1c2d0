// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// Division of signed 32-bit numbers by a divisor fixed at run time, truncating towards zero
// exactly like `/`, in a form that loops of divisions by the same divisor can run on vector units
// (an integer division has no vector instruction).
//
// The quotient is taken in double precision and truncated. That is exact: for |n|, |d| < 2^32 a
// quotient that is not an integer lies at least 1/|d| from the next integer, while the rounding
// error of the double division is at most |n/d| * 2^-53 <= 2^-21 / |d|. Division by -1 is done as
// a negation, so that INT32_MIN / -1 wraps to INT32_MIN instead of overflowing the conversion.
class TruncatingDivider {
public:
    // The divisor must not be 0.
    explicit TruncatingDivider(int32_t divisor = 1)
        : mDivisor(divisor), mNegate(divisor == -1), mDenominator(divisor == -1 ? 1.0 : divisor) {}

    int32_t divisor() const { return mDivisor; }

    int32_t divide(int32_t n) const {
        const int32_t q = static_cast<int32_t>(static_cast<double>(n) / mDenominator);
        return mNegate ? static_cast<int32_t>(0u - static_cast<uint32_t>(q)) : q;
    }

private:
    int32_t mDivisor;
    bool mNegate;
    double mDenominator;
};
