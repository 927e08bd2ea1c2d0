// SPDX-License-Identifier: Apache-2.0
#include "binding/XmlValueConversions.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "MissingPackage.h"
#include "binding/BindingExceptions.h"

using namespace xmlbind;

namespace {

// How a conversion ended: a value, a text it could not parse, or a parsed number outside the
// target type.
enum class Outcome { Value, Parse, Range };

// value is compared only when outcome is Value; the other rows hold 0 as filler.
struct IntCase {
    const char* text;
    Outcome outcome;
    long long value;
};

// Runs the conversion and classifies it by exception type; any other exception escapes and fails
// the calling test.
Outcome outcomeOf(const std::function<void()>& read) {
    try {
        read();
        return Outcome::Value;
    } catch (const altova::StringParseException&) {
        return Outcome::Parse;
    } catch (const altova::OutOfRangeException&) {
        return Outcome::Range;
    }
}

} // namespace

// Surrounding whitespace is ignored, but only the lowercase words and the digits 1 and 0 are
// accepted; any other casing or an empty text throws.
TEST(XmlValueConversions, BooleanLexicalForms) {
    EXPECT_TRUE(toBool("true"));
    EXPECT_TRUE(toBool("1"));
    EXPECT_TRUE(toBool(" 1 "));
    EXPECT_TRUE(toBool("\ttrue\n"));
    EXPECT_FALSE(toBool("false"));
    EXPECT_FALSE(toBool("0"));
    for (const char* bad : {"TRUE", "True", "yes", "", "2", "t rue"}) {
        EXPECT_THROW(toBool(bad), altova::StringParseException) << bad;
    }
}

// Fractions are truncated toward zero (85.6 gives 85, −85.6 gives −85) and exponents are accepted
// (1e3 gives 1000). Values beyond the 32-bit int range, and NaN or ±INF, are range errors rather
// than parse errors; hex notation and a decimal comma do not parse.
TEST(XmlValueConversions, SignedIntegers) {
    const IntCase cases[] = {
        {"42", Outcome::Value, 42},
        {" -7 ", Outcome::Value, -7},
        {"+15", Outcome::Value, 15},
        {"85.6", Outcome::Value, 85},
        {"-85.6", Outcome::Value, -85},
        {"1e3", Outcome::Value, 1000},
        {"70000", Outcome::Value, 70000},
        {"2147483647", Outcome::Value, 2147483647LL},
        {"-2147483648", Outcome::Value, -2147483648LL},
        {"2147483648", Outcome::Range, 0},
        {"99999999999999999999999", Outcome::Range, 0},
        {"NaN", Outcome::Range, 0},
        {"INF", Outcome::Range, 0},
        {"-INF", Outcome::Range, 0},
        {"", Outcome::Parse, 0},
        {"abc", Outcome::Parse, 0},
        {"12abc", Outcome::Parse, 0},
        {"0x10", Outcome::Parse, 0},
        {"1,5", Outcome::Parse, 0},
    };
    for (const IntCase& c : cases) {
        int value = 0;
        // value is assigned only when toInt returns, so after a throw it stays 0 and is not
        // compared.
        EXPECT_EQ(outcomeOf([&] { value = toInt(c.text); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// "-0" reads as 0, but any other negative value, even −1.5, is a range error rather than being
// truncated. 4294967296 is 2^32, one past the largest unsigned value.
TEST(XmlValueConversions, UnsignedIntegers) {
    const IntCase cases[] = {
        {"85600", Outcome::Value, 85600},
        {"85.6", Outcome::Value, 85},
        {"4294967295", Outcome::Value, 4294967295LL},
        {"-0", Outcome::Value, 0},
        {"-1", Outcome::Range, 0},
        {"4294967296", Outcome::Range, 0},
        {"-1.5", Outcome::Range, 0},
        {"", Outcome::Parse, 0},
        {"ten", Outcome::Parse, 0},
    };
    for (const IntCase& c : cases) {
        unsigned value = 0;
        EXPECT_EQ(outcomeOf([&] { value = toUnsigned(c.text); }), c.outcome) << c.text;
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(value, static_cast<unsigned>(c.value)) << c.text;
        }
    }
}

// A leading or trailing digit may be missing around the point, but not both ("." fails), and an
// exponent needs digits on both sides. Only "INF" and "NaN" in that casing are special; the
// lowercase forms throw.
TEST(XmlValueConversions, Doubles) {
    EXPECT_DOUBLE_EQ(toDouble(" 1.5 "), 1.5);
    EXPECT_DOUBLE_EQ(toDouble("-2E2"), -200.0);
    EXPECT_DOUBLE_EQ(toDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(toDouble("5."), 5.0);
    EXPECT_TRUE(std::isnan(toDouble("NaN")));
    EXPECT_EQ(toDouble("INF"), HUGE_VAL);
    EXPECT_EQ(toDouble("-INF"), -HUGE_VAL);
    for (const char* bad : {"", "inf", "nan", "1,5", "e5", "1e", "."}) {
        EXPECT_THROW(toDouble(bad), altova::StringParseException) << bad;
    }
}

TEST(XmlValueConversions, NumbersIgnoreTheProcessLocale) {
    // The name returned by setlocale is copied into a std::string at once, because a later
    // setlocale call may overwrite the buffer it points to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous != nullptr ? previous : "C";
    bool switched = false;
    // The first locale that loads is kept; each one listed writes numbers with a decimal comma, so
    // "1.25" would misparse if the conversions followed the process locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    EXPECT_DOUBLE_EQ(toDouble("1.25"), 1.25);
    EXPECT_EQ(toInt("85.6"), 85);
    // The locale is restored before the possible skip, so later tests in the process run under the
    // original LC_NUMERIC.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) {
        SKIP_FOR_MISSING_PACKAGE(
            "no locale with a decimal comma is installed (Debian package locales, "
            "then scripts/install-deps.sh as root)");
    }
}

// Whitespace is allowed between byte pairs but not within one ("0 0" fails), an odd digit count
// fails ("abc"), and both letter cases are accepted. An empty text gives no bytes.
TEST(XmlValueConversions, HexBinary) {
    EXPECT_EQ(toBytes("00 ff 10"), (std::vector<unsigned char>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(toBytes("00FF10"), (std::vector<unsigned char>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(toBytes("\n  aB\n"), (std::vector<unsigned char>{0xAB}));
    EXPECT_TRUE(toBytes("").empty());
    for (const char* bad : {"abc", "0g", "0 0", "zz"}) {
        EXPECT_THROW(toBytes(bad), altova::StringParseException) << bad;
    }
}

// Both exception types can be caught as std::runtime_error, and what() gives the fixed text
// "altova::Exception" rather than a message about the input; FAIL marks the case where nothing was
// thrown.
TEST(XmlValueConversions, FailuresAreStandardRuntimeErrors) {
    try {
        toInt("x");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "altova::Exception");
    }
}
