/*
 * Sets up division by a fixed divisor: records its sign and, for magnitudes of at least 2, the
 * reciprocal ceil(2^64 / |divisor|).
 */
#include "TruncatingDivider.h"

#include <limits>

TruncatingDivider::TruncatingDivider(int32_t divisor)
    : mDivisor(divisor), mNegative(divisor < 0), mReciprocal(0) {
    uint64_t magnitude = divisor < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(divisor))
                                     : static_cast<uint64_t>(divisor);
    if (magnitude >= 2) {
        mReciprocal = std::numeric_limits<uint64_t>::max() / magnitude + 1;
    }
}
