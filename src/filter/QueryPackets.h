// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The printer's query packets: three zero bytes, the head "Vg", a zero word, the payload length
// 32 (little-endian), eight little-endian payload words, the tail "eP".
constexpr size_t QUERY_PACKET_SIZE = 43;
using QueryPacket = std::array<unsigned char, QUERY_PACKET_SIZE>;

// Where getLaminateInfo carries the laminator number: the low byte of its sixth payload word.
constexpr size_t LAMINATOR_NUMBER_OFFSET = 29;

extern const QueryPacket getRibbonInfo;
extern const QueryPacket getFilmInfo;
extern const QueryPacket getLaminateInfo;
extern const QueryPacket getInstalledOptions;
extern const QueryPacket getstatus;
