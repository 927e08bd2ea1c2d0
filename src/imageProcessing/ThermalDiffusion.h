// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <algorithm>
#include <cstdint>

#include "Int32Arithmetic.h"

// One diffusion step of the two-layer head model: the new energy of a cell from its own energy
// and its neighbours', weighted by conductances. 32-bit wrapping arithmetic, truncating division.
namespace thermal {

constexpr int32_t kElementCap = 65535;
constexpr int32_t kBulkCap = 1048575;

// Four neighbours; b is the cell's own energy, a and c one pair of neighbours (conductance g),
// d and e the other (conductance f when the cell is warmer than their mean, else h).
inline int32_t re4(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                   int32_t h, int32_t cap) {
    using namespace int32wrap;
    int32_t twoB = mul(2, b);
    int32_t sideSum = add(d, e);
    int32_t k = twoB > sideSum ? f : h;
    int32_t flow = add(add(mul(g, sub(add(a, c), twoB)), mul(k, sub(sideSum, twoB))), 2000);
    return std::min(add(b, flow / 4000), cap);
}

// Six neighbours; d is the cell's own energy. a and b are weighted by h when the cell is warmer
// than their mean, else by o; c and e by l; f and g by m.
inline int32_t re6(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                   int32_t h, int32_t l, int32_t m, int32_t o) {
    using namespace int32wrap;
    int32_t twoD = mul(2, d);
    int32_t upperSum = add(a, b);
    int32_t k = twoD > upperSum ? h : o;
    int32_t flow = add(add(add(mul(k, sub(upperSum, twoD)), mul(l, sub(add(c, e), twoD))),
                           mul(m, sub(add(f, g), twoD))),
                       3000);
    return std::min(add(d, flow / 6000), kElementCap);
}

} // namespace thermal
