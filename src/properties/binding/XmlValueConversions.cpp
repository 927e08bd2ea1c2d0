// SPDX-License-Identifier: Apache-2.0
#include "XmlValueConversions.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "BindingExceptions.h"
#include "HexDigit.h"

namespace xmlbind {

namespace {

// Only the four XML whitespace characters count, whatever the locale, so a form feed or a no-break
// space is not trimmed and makes the parse fail.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Text made only of spaces trims to an empty string, which every conversion below refuses except
// toBytes.
std::string trimmed(const std::string& text) {
    std::string::size_type begin = 0;
    std::string::size_type end = text.size();
    while (begin < end && isXmlSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isXmlSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The message quotes the text as given, before trimming.
[[noreturn]] void failParse(const std::string& text, const char* type) {
    throw altova::StringParseException("'" + text + "' is not a valid " + type + " value.");
}

[[noreturn]] void failRange(const std::string& text, const char* type) {
    throw altova::OutOfRangeException("'" + text + "' is out of the range of " + type + ".");
}

bool isSpecialFloat(const std::string& t) {
    return t == "NaN" || t == "INF" || t == "-INF";
}

// [+-]? digits
bool isIntegerNumeral(const std::string& t) {
    // A sign on its own, such as "-", leaves i equal to the size, so it is not a numeral.
    std::string::size_type i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size()) {
        return false;
    }
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) {
            return false;
        }
    }
    return true;
}

// [+-]? (digits ('.' digits?)? | '.' digits) ([eE] [+-]? digits)?
bool isFloatingNumeral(const std::string& t) {
    // Accepted: "1.", ".5", "+1e3", "2.5E-4". Refused: ".", "1e", "e3", "1.5x".
    std::string::size_type i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    std::string::size_type digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    // digits counts both sides of the point, so "." or "-." alone is refused here.
    if (digits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        std::string::size_type exponentDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == t.size();
}

// A numeral already checked by isFloatingNumeral, read in the "C" locale whatever the process
// locale is; overflow gives an infinity and underflow zero, as IEEE rounding would.
double readDouble(const std::string& t) {
    // The "C" locale object is created once, on the first call. strtod_l does not depend on
    // setlocale, so "1.5" reads the same in a locale with a decimal comma.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(t.c_str(), nullptr, cLocale);
}

// Reads an integer numeral exactly; false when its magnitude does not fit in 64 bits.
bool readInteger(const std::string& t, bool& negative, uint64_t& magnitude) {
    std::string::size_type i = 0;
    negative = false;
    // Precondition: t is a non-empty integer numeral, so every character after the sign is a
    // digit.
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    magnitude = 0;
    for (; i < t.size(); ++i) {
        unsigned digit = static_cast<unsigned>(t[i] - '0');
        // Checked before multiplying. With a magnitude of 1844674407370955161 and a digit of 6,
        // the bound is 1844674407370955160, so the function returns false instead of wrapping
        // around.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

// The value of a numeral for an integer target of the range [low, high]: integer numerals are
// taken exactly, others are read as a double and truncated toward zero.
int64_t toBoundedInteger(const std::string& text, int64_t low, int64_t high, const char* type) {
    std::string t = trimmed(text);
    // NaN and infinities are reported as out of range, not as parse errors.
    if (isSpecialFloat(t)) {
        failRange(text, type);
    }
    if (isIntegerNumeral(t)) {
        bool negative = false;
        uint64_t magnitude = 0;
        // Capping the magnitude at 2^62 keeps the cast and the negation within int64_t. Every
        // target range here fits in 32 bits, so a larger value fails the range check anyway.
        if (!readInteger(t, negative, magnitude) || magnitude > (uint64_t(1) << 62)) {
            failRange(text, type);
        }
        int64_t value =
            negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        if (value < low || value > high) {
            failRange(text, type);
        }
        return value;
    }
    if (!isFloatingNumeral(t)) {
        failParse(text, type);
    }
    // Values are truncated toward zero: "2.9" gives 2, "-2.9" gives -2, "1e3" gives 1000. "1e999"
    // reads as infinity and fails the range check.
    double value = std::trunc(readDouble(t));
    // The test is written negated, so a NaN would also fail it.
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high))) {
        failRange(text, type);
    }
    return static_cast<int64_t>(value);
}

} // namespace

bool toBool(const std::string& text) {
    std::string t = trimmed(text);
    // Only these four lexical forms are accepted after trimming: "True" or "yes" fail.
    if (t == "true" || t == "1") {
        return true;
    }
    if (t == "false" || t == "0") {
        return false;
    }
    failParse(text, "boolean");
}

int toInt(const std::string& text) {
    return static_cast<int>(toBoundedInteger(text, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max(), "int"));
}

// The low bound of 0 makes "-1" fail as out of range, while "-0" and "-0.5" both give 0.
unsigned int toUnsigned(const std::string& text) {
    return static_cast<unsigned int>(
        toBoundedInteger(text, 0, std::numeric_limits<unsigned int>::max(), "unsignedInt"));
}

double toDouble(const std::string& text) {
    std::string t = trimmed(text);
    if (t == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (t == "INF") {
        return std::numeric_limits<double>::infinity();
    }
    if (t == "-INF") {
        return -std::numeric_limits<double>::infinity();
    }
    if (!isFloatingNumeral(t)) {
        failParse(text, "double");
    }
    // Per readDouble, an overflowing numeral such as "1e400" gives infinity rather than an error.
    return readDouble(t);
}

std::vector<unsigned char> toBytes(const std::string& hexText) {
    std::vector<unsigned char> bytes;
    std::string::size_type i = 0;
    for (;;) {
        // Whitespace is skipped only between digit pairs: "0A 1B" gives {0x0A, 0x1B}, while "0 A"
        // fails. Empty or all-space text gives an empty vector.
        while (i < hexText.size() && isXmlSpace(hexText[i])) {
            ++i;
        }
        if (i == hexText.size()) {
            return bytes;
        }
        int high = hexDigitValue(hexText[i]);
        // An odd number of digits fails at the last one, because low is set to -1 past the end.
        int low = i + 1 < hexText.size() ? hexDigitValue(hexText[i + 1]) : -1;
        // A negative value from hexDigitValue is treated as a character that is not a hex digit.
        if (high < 0 || low < 0) {
            failParse(hexText, "hexBinary");
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        i += 2;
    }
}

} // namespace xmlbind
