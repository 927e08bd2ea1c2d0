// SPDX-License-Identifier: Apache-2.0
#include "JobCopies.h"

#include <algorithm>
#include <cstdint>

unsigned jobCopies(int copiesSetting, unsigned headerCopies, bool pagePrinted) {
    const int64_t setting = std::max<int64_t>(copiesSetting, 0);
    const int64_t header =
        pagePrinted ? std::max<int64_t>(static_cast<int32_t>(headerCopies), 0) : 0;
    return static_cast<unsigned>(
        std::clamp<int64_t>(std::max(setting, header), 1, static_cast<int64_t>(kMostCopies)));
}
