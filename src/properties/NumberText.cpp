// SPDX-License-Identifier: Apache-2.0
#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

// White space as isspace gives it in the "C" locale, tested character by character so the process
// locale cannot change what is skipped.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The outcome of one scan: the sign, the value of the digit run and where reading stopped.
struct DecimalScan {
    bool negative;
    uint64_t magnitude; // saturates at 2^33, well beyond any 32-bit result
    const char* end;
};

// Without a digit after the optional sign, `end` goes back to the start of the text and the
// magnitude is 0, so "  -x" reads nothing and gives 0.
DecimalScan scanDecimal(const char* text) {
    const char* p = text;
    while (isCSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p)) {
        return {false, 0, text};
    }
    // Once the magnitude reaches 2^33, further digits are still consumed but no longer added, so
    // "99999999999" leaves `end` past every digit while the uint64 cannot overflow.
    const uint64_t saturation = uint64_t(1) << 33;
    uint64_t magnitude = 0;
    for (; isDigit(*p); ++p) {
        if (magnitude < saturation) {
            magnitude = magnitude * 10 + uint64_t(*p - '0');
        }
    }
    return {negative, magnitude, p};
}

// Made once per process; if newlocale fails it gives a null locale and parseDouble falls back to
// plain strtod.
locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

int32_t parseInt32(const char* text, const char** end) {
    DecimalScan scan = scanDecimal(text);
    if (end) {
        *end = scan.end;
    }
    // A magnitude of 2147483648 gives exactly INT32_MIN and anything larger clamps there; negating
    // in int64 avoids overflowing a 32-bit negate.
    if (scan.negative) {
        return scan.magnitude > uint64_t(INT32_MAX) + 1 ? INT32_MIN
                                                        : int32_t(-int64_t(scan.magnitude));
    }
    return scan.magnitude > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(scan.magnitude);
}

uint32_t parseUInt32(const char* text, const char** end) {
    DecimalScan scan = scanDecimal(text);
    if (end) {
        *end = scan.end;
    }
    if (scan.magnitude > UINT32_MAX) {
        return UINT32_MAX;
    }
    uint32_t magnitude = uint32_t(scan.magnitude);
    // Negation modulo 2^32: "-1" gives 0u - 1 = 4294967295.
    return scan.negative ? uint32_t(0u - magnitude) : magnitude;
}

double parseDouble(const char* text) {
    locale_t locale = classicLocale();
    return locale ? strtod_l(text, nullptr, locale) : std::strtod(text, nullptr);
}

std::string formatDouble(double value) {
    // Large enough for the full "%f" text of the largest double.
    char buffer[400];
    // to_chars never consults a locale, so the point is always '.'; result.ptr marks the end of
    // the text written.
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}
