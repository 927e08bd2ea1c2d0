// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// The printer's 43-byte query packets as the printer reads them, written out here on their own
// so that tests hold the driver's packets against the wire format rather than against itself:
// three zero bytes, "Vg", two zero bytes, the payload length 32 (little-endian), eight
// little-endian payload words, "eP".
inline std::vector<uint8_t> queryPacket(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> packet = {0, 0, 0, 'V', 'g', 0, 0, 0x20, 0};
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            packet.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    packet.push_back('e');
    packet.push_back('P');
    return packet;
}

inline std::vector<uint8_t> ribbonQuery() {
    return queryPacket({1, 0, 7, 0, 0, 0, 0, 0});
}
inline std::vector<uint8_t> filmQuery() {
    return queryPacket({1, 0, 7, 0, 0, 1, 0, 0});
}
inline std::vector<uint8_t> laminateQuery(uint32_t laminator) {
    return queryPacket({1, 0, 19, 4, 0, laminator, 0, 0});
}
inline std::vector<uint8_t> resolutionQuery() {
    return queryPacket({1, 0, 8, 0, 0, 0, 0, 0});
}
inline std::vector<uint8_t> statusQuery() {
    return queryPacket({1, 0, 0, 4, 1, 1, 0, 0});
}
