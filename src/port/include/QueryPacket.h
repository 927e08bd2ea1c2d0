// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The printer's query packets, sent alike by the filter and the status monitor: three zero bytes,
// the head "Vg", a zero word, the payload length 32 (little-endian), eight little-endian payload
// words, the tail "eP".
constexpr size_t QUERY_PACKET_SIZE = 43;
using QueryPacket = std::array<unsigned char, QUERY_PACKET_SIZE>;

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

// The printer's status: its status number and three error numbers.
extern const QueryPacket getstatus;
