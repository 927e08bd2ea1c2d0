// SPDX-License-Identifier: Apache-2.0
#include "JobCopies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Worked example: a setting of 2, a printed page with NumCopies 3 and command-line copies 5 give
// max(2, 3, 5) = 5 copies.
unsigned jobCopies(int copiesSetting, unsigned headerCopies, bool pagePrinted,
                   unsigned commandLineCopies) {
    // The 64-bit working type holds every int and every unsigned exactly, so none of the three
    // values wraps before they are compared.
    const int64_t setting = std::max<int64_t>(copiesSetting, 0);
    const int64_t header =
        pagePrinted ? std::max<int64_t>(static_cast<int32_t>(headerCopies), 0) : 0;
    const int64_t largest = std::max({setting, header, static_cast<int64_t>(commandLineCopies)});
    // The clamp gives 1 when all three values are 0 and 9999 when one of them is 12000.
    return static_cast<unsigned>(std::clamp<int64_t>(largest, 1, kMostCopies));
}

unsigned commandLineCopies(const char* copies, const char* contentType, bool documentNamed) {
    // A non-empty CONTENT_TYPE decides on its own; documentNamed counts only when CONTENT_TYPE is
    // null or empty.
    const bool rasterDocument = contentType != nullptr && *contentType != '\0'
                                    ? std::strcmp(contentType, "application/vnd.cups-raster") == 0
                                    : documentNamed;
    if (!rasterDocument || copies == nullptr || *copies == '\0') {
        return 0;
    }
    unsigned value = 0;
    for (const char* digit = copies; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return 0;
        }
        // More than the most copies are the most copies (and never overflow).
        value = std::min(value * 10 + unsigned(*digit - '0'), kMostCopies);
    }
    return value;
}
