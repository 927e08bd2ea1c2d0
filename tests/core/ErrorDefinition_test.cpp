#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "ErrorDefinition.h"
#include "RdfException.h"

TEST(ErrorDefinitionTest, TableHas62NamesAnd60DistinctCodes) {
    ASSERT_EQ(gErrorDefinitionCount, 62u);
    std::set<uint32_t> codes;
    for (unsigned i = 0; i < gErrorDefinitionCount; ++i) {
        codes.insert(gErrorDefinitions[i]->code);
    }
    EXPECT_EQ(codes.size(), 60u);
}

TEST(ErrorDefinitionTest, SharedCodesDifferByMessage) {
    EXPECT_EQ(ERROR_USB_NO_DEVICES.code, ERROR_USB_OPEN_FAILED.code);
    EXPECT_STRNE(ERROR_USB_NO_DEVICES.message, ERROR_USB_OPEN_FAILED.message);
    EXPECT_EQ(ERROR_USB_RESPONSE.code, ERROR_USB_RESPONSE_TOO_LONG.code);
    EXPECT_STRNE(ERROR_USB_RESPONSE.message, ERROR_USB_RESPONSE_TOO_LONG.message);
}

TEST(ErrorDefinitionTest, SampleRowsOfEachFamily) {
    struct Row {
        ErrorDefinition def;
        uint32_t code;
        const char* message;
    };
    const Row rows[] = {
        {ERROR_GENERAL, 0xE0000000, "General error"},
        {ERROR_IOS_BASE_FAILURE, 0xE0000033, "Ios base failure"},
        {ERROR_CUPS_IPP_RESPONSE, 0xE0000040, "IPP response error"},
        {ERROR_PAGE_STATUS_INVALID, 0xE1000022, "Page status invalid"},
        {ERROR_PROP_CARD_SIZE_NOT_FOUND, 0xE2000002,
         "Page size '%s' not found in initialization string"},
        {ERROR_RIBBON_NOT_SUPPORTED, 0xE2000813, "Ribbon does not support this"},
        {ERROR_USB_SETUP_FAILURE, 0xE2001423, "USB attach interface kernel driver failed"},
        {ERROR_TCP_SOCKET_RECEIVE, 0xE2001818, "Socket receive failure"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.def.code, row.code) << row.message;
        EXPECT_STREQ(row.def.message, row.message);
    }
}

TEST(RdfExceptionTest, ArgumentReplacesFirstPlaceholder) {
    struct Case {
        ErrorDefinition def;
        std::string argument;
        const char* expected;
    };
    const Case cases[] = {
        {ERROR_PROP_NOT_FOUND, "Gamma", "Property 'Gamma' not found"},
        {ERROR_PROP_NOT_FOUND, "", "Property '%s' not found"},
        {ERROR_GENERAL, "x", "General error"},
        {ERROR_PROP_CARD_SIZE_NOT_FOUND, "CR79", "Page size 'CR79' not found in initialization string"},
        {ERROR_PROP_RIBBON_NOT_FOUND, "a%sb", "Ribbon 'a%sb' not found in initialization string"},
        {ERROR_PROP_NOT_FOUND, std::string("ab\0cd", 5), "Property 'ab' not found"},
        // A non-empty argument whose text ends at once still takes the placeholder's place.
        {ERROR_PROP_NOT_FOUND, std::string("\0cd", 3), "Property '' not found"},
    };
    for (const Case& c : cases) {
        RdfException e(c.def, c.argument);
        EXPECT_STREQ(e.what(), c.expected);
        EXPECT_EQ(e.getErrorCode(), c.def.code);
    }
    EXPECT_STREQ(ERROR_PROP_NOT_FOUND.message, "Property '%s' not found");
}

TEST(RdfExceptionTest, MapsStandardExceptions) {
    EXPECT_EQ(RdfException::getErrorCode(std::bad_alloc()), 0xE0000010u);
    EXPECT_EQ(RdfException::getErrorCode(std::bad_cast()), 0xE0000011u);
    EXPECT_EQ(RdfException::getErrorCode(std::bad_exception()), 0xE0000012u);
    EXPECT_EQ(RdfException::getErrorCode(std::bad_typeid()), 0xE0000013u);
    EXPECT_EQ(RdfException::getErrorCode(std::domain_error("")), 0xE0000020u);
    EXPECT_EQ(RdfException::getErrorCode(std::invalid_argument("")), 0xE0000021u);
    EXPECT_EQ(RdfException::getErrorCode(std::length_error("")), 0xE0000022u);
    EXPECT_EQ(RdfException::getErrorCode(std::out_of_range("")), 0xE0000023u);
    EXPECT_EQ(RdfException::getErrorCode(std::overflow_error("")), 0xE0000030u);
    EXPECT_EQ(RdfException::getErrorCode(std::range_error("")), 0xE0000031u);
    EXPECT_EQ(RdfException::getErrorCode(std::underflow_error("")), 0xE0000032u);
    EXPECT_EQ(RdfException::getErrorCode(std::ios_base::failure("")), 0xE0000033u);
    EXPECT_EQ(RdfException::getErrorCode(std::runtime_error("")), 0xE0000000u);
    EXPECT_EQ(RdfException::getErrorCode(std::logic_error("")), 0xE0000000u);
    EXPECT_EQ(RdfException::getErrorCode(std::exception()), 0xE0000000u);
    EXPECT_EQ(RdfException::getErrorCode(RdfException(ERROR_PAGE_STATUS_INVALID)), 0xE1000022u);
}
