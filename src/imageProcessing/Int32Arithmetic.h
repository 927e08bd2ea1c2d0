// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// Signed 32-bit arithmetic that wraps on overflow instead of being undefined. The thermal models
// are defined on 32-bit registers; their sums and products may leave the range and must wrap to
// the same values on every build. Division stays the plain truncating C++ division.
namespace int32wrap {

inline int32_t toInt32(uint32_t value) {
    return static_cast<int32_t>(value);
}

inline int32_t add(int32_t a, int32_t b) {
    return toInt32(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t sub(int32_t a, int32_t b) {
    return toInt32(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t mul(int32_t a, int32_t b) {
    return toInt32(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// a / b truncated towards zero; the one overflowing case, INT32_MIN / -1, wraps to INT32_MIN.
inline int32_t div(int32_t a, int32_t b) {
    return toInt32(static_cast<uint32_t>(static_cast<int64_t>(a) / b));
}

} // namespace int32wrap
