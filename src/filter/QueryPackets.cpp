// SPDX-License-Identifier: Apache-2.0
#include "QueryPackets.h"

namespace {

constexpr QueryPacket makeQueryPacket(const std::array<uint32_t, 8>& words) {
    QueryPacket packet{};
    packet[3] = 'V';
    packet[4] = 'g';
    packet[7] = 32;
    size_t at = 9;
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            packet[at++] = static_cast<unsigned char>(word >> shift);
        }
    }
    packet[41] = 'e';
    packet[42] = 'P';
    return packet;
}

} // namespace

const QueryPacket getRibbonInfo = makeQueryPacket({1, 0, 7, 0, 0, 0, 0, 0});
const QueryPacket getFilmInfo = makeQueryPacket({1, 0, 7, 0, 0, 1, 0, 0});
const QueryPacket getLaminateInfo = makeQueryPacket({1, 0, 19, 4, 0, 0, 0, 0});
const QueryPacket getInstalledOptions = makeQueryPacket({1, 0, 8, 0, 0, 0, 0, 0});
const QueryPacket getstatus = makeQueryPacket({1, 0, 0, 4, 1, 1, 0, 0});
