// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A printer's answers to the status and card-count queries.

// The status reply: the four numbers after "ERR:", the printer status last (32: ready).
inline std::string statusReplyText(int errorSource, int errorNumber, int errorSeverity,
                                   int status) {
    return "CMD_SUCCESSFUL MEM:1 ERR:" + std::to_string(errorSource) + "," +
           std::to_string(errorNumber) + "," + std::to_string(errorSeverity) + "," +
           std::to_string(status) + ";";
}

// The card-count reply: the counter as a little-endian 32-bit number at bytes 54 to 57, in a
// reply of the given length (holding the counter's bytes only as far as it reaches).
inline std::vector<uint8_t> cardCountReply(uint32_t count, size_t length = 64) {
    constexpr size_t OFFSET = 54;
    std::vector<uint8_t> reply(std::max(length, OFFSET + 4), ' ');
    for (unsigned b = 0; b < 4; ++b) {
        reply[OFFSET + b] = static_cast<uint8_t>(count >> (8 * b));
    }
    reply.resize(length);
    return reply;
}
