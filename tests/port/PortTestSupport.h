// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Exception.h"
#include "PrinterQueries.h"

// Bytes of a request frame as the printer should receive it.
inline std::vector<uint8_t> requestFrame(uint32_t operation, uint32_t capacity,
                                         const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame;
    for (uint32_t word : {1u, operation, capacity, static_cast<uint32_t>(payload.size())}) {
        frame.push_back(static_cast<uint8_t>(word >> 24));
        frame.push_back(static_cast<uint8_t>(word >> 16));
        frame.push_back(static_cast<uint8_t>(word >> 8));
        frame.push_back(static_cast<uint8_t>(word));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

inline int openDescriptorCount() {
    int count = 0;
    if (DIR* directory = opendir("/proc/self/fd")) {
        while (readdir(directory) != nullptr) {
            ++count;
        }
        closedir(directory);
    }
    return count;
}

// Runs the call and gives the port error code it threw (0 when it threw nothing).
template <typename F> int portErrorOf(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return Exception::getErrorCode(e);
    }
    return 0;
}

inline int codeOf(const ErrorDefinition& definition) {
    return static_cast<int>(definition.code);
}
