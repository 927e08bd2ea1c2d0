// SPDX-License-Identifier: Apache-2.0
#include "SectionBuilder.h"

#include <cmath>
#include <limits>

#include "SPacket.h"

// Only mSize bytes leave, the header plus the declared payload, so the zeroed tail of mBytes past
// the payload is never sent. The written count is not requested.
void SectionBuilder::appendTo(SPacket& packet) const {
    packet.sendMessageData(mBytes, mSize, nullptr);
}

uint16_t truncatedWord(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    int64_t whole;
    // Clamping before the integer cast keeps huge values defined: 1e12 becomes 2147483647, sent as
    // 65535, and -1e12 becomes -2147483648, sent as 0.
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        whole = std::numeric_limits<int32_t>::min();
    } else if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        whole = std::numeric_limits<int32_t>::max();
    } else {
        whole = static_cast<int64_t>(truncated);
    }
    // Masking the 64-bit pattern keeps the two's complement low bits: -1.5 truncates to -1 and is
    // sent as 65535, and 70000.9 gives 70000, sent as 4464.
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu);
}
