// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "ErrorDefinition.h"
#include "Exception.h"

// One printer exchange as a fuzz input scripts it. The input (FuzzedDataProvider) holds the
// replies at its front, each ended by a backslash and one more character ("\\" stands for one
// backslash), and at its back one byte per exchange: 0xFF the port fails (the port's receive
// error), 0xFE no reply came, anything else the next reply.
//
// On entry *replyLength is the capacity of reply. A reply longer than that is cut to it, or, with
// reportOverlong, reported with its whole length as an overlong reply of a transport that does
// not keep to the capacity.
inline bool scriptedExchange(FuzzedDataProvider& input, unsigned char* reply, unsigned* replyLength,
                             bool reportOverlong) {
    const uint8_t action = input.ConsumeIntegral<uint8_t>();
    if (action == 0xFF) {
        throw Exception(ERROR_TCP_SOCKET_RECEIVE);
    }
    if (action == 0xFE) {
        return false;
    }
    const unsigned capacity = *replyLength;
    const std::string text = input.ConsumeRandomLengthString(capacity + 16);
    const size_t kept = std::min<size_t>(text.size(), capacity);
    std::memcpy(reply, text.data(), kept);
    *replyLength = static_cast<unsigned>(reportOverlong ? text.size() : kept);
    return true;
}
