// SPDX-License-Identifier: Apache-2.0
#include "MagneticTracks.h"

#include <cstddef>

#include "FrontEndLog.h"
#include "HexDigit.h"
#include "PropertyTable.h"

namespace {

// The byte of the `digits` hexadecimal digits at text[at], or -1 when they are not all there.
int hexNumber(const std::string& text, size_t at, size_t digits) {
    // This is checked before any read. A "%4" at the very end of the text therefore gives -1
    // instead of reading past the end.
    if (at + digits > text.size()) {
        return -1;
    }
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int digit = hexDigitValue(text[at + i]);
        if (digit < 0) {
            return -1;
        }
        // Worked example: "4A" gives 4 * 16 + 10 = 74.
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::string prepareMagEncodingString(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            // The two-digit form is tried first, so "%41" becomes the byte 0x41 and consumes three
            // characters.
            const int byte = hexNumber(text, i + 1, 2);
            if (byte >= 0) {
                decoded += static_cast<char>(byte);
                i += 3;
                continue;
            }
            // 'u' is not a hexadecimal digit, so this form is reached only after the two-digit
            // attempt has failed.
            const bool unicode = i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U');
            const int unit = unicode ? hexNumber(text, i + 2, 4) : -1;
            // "%u0041" gives the byte 0x41 and consumes six characters. "%u2603" is above 0xFF, so
            // it falls through and the '%' is copied.
            if (unit >= 0 && unit <= 0xFF) {
                decoded += static_cast<char>(unit);
                i += 6;
                continue;
            }
        }
        // Only a single character is consumed here. After a failed escape, the characters after
        // the '%' are read again as plain text.
        decoded += text[i];
        ++i;
    }
    return decoded;
}

void writeMagneticTracks(FilterJob& job, const MagneticTrackTexts& tracks) {
    for (size_t n = 0; n < tracks.size(); ++n) {
        if (tracks[n].empty()) {
            continue;
        }
        const std::string decoded = prepareMagEncodingString(tracks[n]);
        // The core takes a track as a C string: a zero byte would end it there, silently.
        const size_t zero = decoded.find('\0');
        if (zero != std::string::npos) {
            logPrintCUPS(
                kLogError,
                "%s: Magnetic track %zu holds a zero byte at position %zu and is not encoded.",
                kSourceCardweave, __LINE__, __func__, job.printerName, n + 1, zero + 1);
            failJob(job);
            // The job fails, but the later tracks are still tried.
            continue;
        }
        // The sink receives track numbers 1 to 3, not the array index.
        if (job.sink->writeMagneticTrack(decoded.c_str(), static_cast<int>(n) + 1) != 0) {
            failJob(job);
        }
    }
}

void checkForMagneticEncodingRequest(FilterJob& job) {
    MagneticTrackTexts tracks;
    const RIP_SETTING settings[] = {eMagTrack1, eMagTrack2, eMagTrack3};
    for (size_t n = 0; n < tracks.size(); ++n) {
        const char* text = getPropertyValueString(settings[n]);
        // A setting that is not set becomes an empty text, and writeMagneticTracks skips empty
        // texts.
        tracks[n] = text != nullptr ? text : "";
    }
    writeMagneticTracks(job, tracks);
}
