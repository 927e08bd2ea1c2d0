// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <variant>

#include "MissingPackage.h"
#include "Prop.h"
#include "RdfException.h"

namespace {

using Type = EnumPropertyValueType::PropertyValueType;
using Stored = std::variant<bool, double, int, unsigned int, std::string>;

// A fixed category and property for tests where the Prop's identity does not matter.
Prop newProp() {
    return Prop(EnumCategory::DeviceOptions, EnumProperty::SplitRibbon);
}

// Runs `action` and gives the code of the RdfException it throws, 0 when it throws none.
template <typename F> uint32_t codeOf(F action) {
    // Only RdfException is caught, so any other exception escapes and fails the test. Returning 0
    // matches the success code the getters use.
    try {
        action();
    } catch (const RdfException& e) {
        return e.getErrorCode();
    }
    return 0;
}

// text is parsed as type. The variant alternative of stored selects which typed getValue checks
// it, and rendered is the expected getValue() text.
struct ParseCase {
    const char* text;
    Type type;
    Stored stored;
    const char* rendered;
};

// int parsing skips leading whitespace, takes a sign, stops at the first non-digit, reads no hex
// ("0x1F" gives 0) and clamps to the int range. unsigned wraps small negatives ("-5" gives 2^32 -
// 5 = 4294967291) but clamps beyond 32 bits to 4294967295. Doubles render with six decimals. bool
// is true only for a case-insensitive exact "true". Unknown is stored as a string.
const ParseCase kParseCases[] = {
    {"12", EnumPropertyValueType::xs_int, 12, "12"},
    {"  -42xyz", EnumPropertyValueType::xs_int, -42, "-42"},
    {"+7", EnumPropertyValueType::xs_int, 7, "7"},
    {"abc", EnumPropertyValueType::xs_int, 0, "0"},
    {"", EnumPropertyValueType::xs_int, 0, "0"},
    {"0x1F", EnumPropertyValueType::xs_int, 0, "0"},
    {"2147483647", EnumPropertyValueType::xs_int, 2147483647, "2147483647"},
    {"3000000000", EnumPropertyValueType::xs_int, 2147483647, "2147483647"},
    {"-2147483648", EnumPropertyValueType::xs_int, std::numeric_limits<int>::min(), "-2147483648"},
    {"-3000000000", EnumPropertyValueType::xs_int, std::numeric_limits<int>::min(), "-2147483648"},
    {"99999999999999999999999", EnumPropertyValueType::xs_int, 2147483647, "2147483647"},
    {"4294967295", EnumPropertyValueType::xs_unsignedInt, 4294967295u, "4294967295"},
    {"-1", EnumPropertyValueType::xs_unsignedInt, 4294967295u, "4294967295"},
    {"-5", EnumPropertyValueType::xs_unsignedInt, 4294967291u, "4294967291"},
    {"4294967296", EnumPropertyValueType::xs_unsignedInt, 4294967295u, "4294967295"},
    {"-4294967296", EnumPropertyValueType::xs_unsignedInt, 4294967295u, "4294967295"},
    {"\t300 dpi", EnumPropertyValueType::xs_unsignedInt, 300u, "300"},
    {"- 5", EnumPropertyValueType::xs_unsignedInt, 0u, "0"},
    {"3.25abc", EnumPropertyValueType::xs_double, 3.25, "3.250000"},
    {"2.5", EnumPropertyValueType::xs_double, 2.5, "2.500000"},
    {"-0.1", EnumPropertyValueType::xs_double, -0.1, "-0.100000"},
    {"1e3", EnumPropertyValueType::xs_double, 1000.0, "1000.000000"},
    {"x", EnumPropertyValueType::xs_double, 0.0, "0.000000"},
    {"1e30", EnumPropertyValueType::xs_double, 1e30, "1000000000000000019884624838656.000000"},
    {"TRUE", EnumPropertyValueType::xs_bool, true, "true"},
    {"true", EnumPropertyValueType::xs_bool, true, "true"},
    {"tRuE", EnumPropertyValueType::xs_bool, true, "true"},
    {"1", EnumPropertyValueType::xs_bool, false, "false"},
    {"yes", EnumPropertyValueType::xs_bool, false, "false"},
    {" true", EnumPropertyValueType::xs_bool, false, "false"},
    {"False", EnumPropertyValueType::xs_bool, false, "false"},
    {" Any text ", EnumPropertyValueType::xs_string, std::string(" Any text "), " Any text "},
    {"", EnumPropertyValueType::xs_string, std::string(), ""},
    {"12", EnumPropertyValueType::Unknown, std::string("12"), "12"},
};

// The typed read of the variant's type gives the expected value.
void expectStored(const Prop& prop, const Stored& expected) {
    // auto drops the const reference, so out is a writable copy of the alternative's type. That
    // type selects the getValue overload, which throws if the Prop holds another type, so the
    // stored type is checked too. out is reset to zero, false or empty before the read.
    std::visit(
        [&](const auto& value) {
            auto out = decltype(value)(value);
            out = {};
            prop.getValue(out);
            EXPECT_EQ(out, value);
        },
        expected);
}

} // namespace

TEST(PropTest, NewPropIsEmpty) {
    Prop prop(EnumCategory::Hidden, EnumProperty::PrinterModel);
    EXPECT_EQ(prop.getCategoryEnum(), EnumCategory::Hidden);
    EXPECT_EQ(prop.getPropertyEnum(), EnumProperty::PrinterModel);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::Unknown);
    EXPECT_TRUE(prop.isEnabled());
    EXPECT_FALSE(prop.isPageProperty());
    // A Prop with no value and no device code throws on both reads. The output string keeps its
    // old contents.
    EXPECT_EQ(codeOf([&] { prop.getValue(); }), ERROR_PROP_TYPE_CAST.code);
    std::string code = "kept";
    EXPECT_EQ(codeOf([&] { prop.getDeviceCode(code); }), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(code, "kept");
}

TEST(PropTest, TextConversionsTable) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string("'") + c.text + "' as " +
                     EnumPropertyValueType::getEnumPropertyValueTypeString(c.type));
        // A fresh Prop per case, so no type held from an earlier case affects the parse.
        Prop prop = newProp();
        prop.setValue(c.text, &c.type);
        // Asking for Unknown stores the text as xs_string.
        Type storedType =
            c.type == EnumPropertyValueType::Unknown ? EnumPropertyValueType::xs_string : c.type;
        EXPECT_EQ(prop.getValueType(), storedType);
        expectStored(prop, c.stored);
        EXPECT_EQ(prop.getValue(), c.rendered);
    }
}

TEST(PropTest, TextConversionsIgnoreProcessLocale) {
    // A locale with a decimal comma, where one is installed.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by later calls, so it is copied before the
    // locale changes.
    std::string saved = old ? old : "C";
    // Either locale writes decimals with a comma. If neither is installed, the test is skipped
    // with the locale unchanged.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        SKIP_FOR_MISSING_PACKAGE(
            "no locale with a decimal comma installed (Debian package locales, "
            "then scripts/install-deps.sh as root)");
    }
    Prop prop = newProp();
    const Type type = EnumPropertyValueType::xs_double;
    prop.setValue("3.25", &type);
    std::string text = prop.getValue();
    // The locale is restored before checking, so later tests run under the saved one. The dot in
    // "3.250000" shows that both parsing and rendering ignored the comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "3.250000");
}

TEST(PropTest, NullTypeParsesAsTheTypeHeld) {
    Prop prop = newProp();
    // A null type parses as the type already held. A new Prop holds Unknown, so the text stays a
    // string.
    prop.setValue("12", nullptr);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_string);
    EXPECT_EQ(prop.getValue(), "12");

    prop.setValue(12);
    prop.setValue("34", nullptr);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_int);
    expectStored(prop, 34);

    prop.setValue(true);
    prop.setValue("false", nullptr);
    expectStored(prop, false);

    // A given type wins over the type held.
    const Type type = EnumPropertyValueType::xs_unsignedInt;
    // A given type wins over the held bool.
    prop.setValue("9", &type);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_unsignedInt);
}

TEST(PropTest, TypedSettersKeepTheirType) {
    Prop prop = newProp();
    // A string literal is stored as xs_string rather than being converted to bool.
    prop.setValue("literal");
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_string);
    prop.setValue(std::string("text"));
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_string);
    prop.setValue(5);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_int);
    prop.setValue(5u);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_unsignedInt);
    prop.setValue(false);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_bool);
    prop.setValue(0.5);
    EXPECT_EQ(prop.getValueType(), EnumPropertyValueType::xs_double);
    // Doubles render with six decimals, as in the table.
    EXPECT_EQ(prop.getValue(), "0.500000");
}

TEST(PropTest, ReadingAnotherTypeThrowsAndKeepsOutput) {
    Prop prop = newProp();
    prop.setValue(5);
    unsigned int asUnsigned = 77;
    // No conversion happens between types, even int to unsigned or double. Each failed read throws
    // and leaves its output unchanged.
    EXPECT_EQ(codeOf([&] { prop.getValue(asUnsigned); }), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(asUnsigned, 77u);
    bool asBool = true;
    EXPECT_EQ(codeOf([&] { prop.getValue(asBool); }), ERROR_PROP_TYPE_CAST.code);
    EXPECT_TRUE(asBool);
    double asDouble = 1.0;
    EXPECT_EQ(codeOf([&] { prop.getValue(asDouble); }), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(asDouble, 1.0);
    std::string asText = "kept";
    EXPECT_EQ(codeOf([&] { prop.getValue(asText); }), ERROR_PROP_TYPE_CAST.code);
    EXPECT_EQ(asText, "kept");
    int asInt = 0;
    EXPECT_EQ(codeOf([&] { prop.getValue(asInt); }), 0u);
    EXPECT_EQ(asInt, 5);
}

TEST(PropTest, DeviceCodeAndFlags) {
    Prop prop = newProp();
    // An empty device code that has been set reads back as empty. A code never set throws instead.
    prop.setDeviceCode("");
    std::string code = "x";
    prop.getDeviceCode(code);
    EXPECT_EQ(code, "");
    prop.setDeviceCode("SR");
    prop.getDeviceCode(code);
    EXPECT_EQ(code, "SR");
    prop.setEnabled(false);
    prop.setPageProperty(true);
    EXPECT_FALSE(prop.isEnabled());
    EXPECT_TRUE(prop.isPageProperty());
}

TEST(PropTest, CopiesAreIndependent) {
    Prop original = newProp();
    original.setValue(std::string("one"));
    original.setDeviceCode("A");
    original.setEnabled(false);
    original.setPageProperty(true);

    // The copy carries the enabled and page flags. Changing its value and code leaves the original
    // alone.
    Prop copy = original;
    copy.setValue(std::string("two"));
    copy.setDeviceCode("B");
    EXPECT_EQ(original.getValue(), "one");
    std::string code;
    original.getDeviceCode(code);
    EXPECT_EQ(code, "A");
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_TRUE(copy.isPageProperty());

    Prop assigned(EnumCategory::Card, EnumProperty::Thickness);
    // Assignment also replaces the category and property, not just the value.
    assigned = original;
    EXPECT_EQ(assigned.getCategoryEnum(), EnumCategory::DeviceOptions);
    EXPECT_EQ(assigned.getPropertyEnum(), EnumProperty::SplitRibbon);
    EXPECT_EQ(assigned.getValue(), "one");
}
