// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <iterator>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "ErrorDefinition.h"
#include "RdfException.h"

// The table holds 62 entries, but two pairs share a code (ERROR_USB_NO_DEVICES with
// ERROR_USB_OPEN_FAILED at 0xE2001413, ERROR_USB_RESPONSE with ERROR_USB_RESPONSE_TOO_LONG at
// 0xE2001419), so 62 - 2 = 60 codes are distinct. Adding an entry means changing both numbers
// here.
TEST(ErrorDefinitionTest, TableHas62NamesAnd60DistinctCodes) {
    // Asserted rather than expected, so a changed table stops the test before the distinct-code
    // count is judged against it.
    ASSERT_EQ(gErrorDefinitionCount, 62u);
    // A std::set keeps each code once, so its size after the loop is the number of distinct codes.
    std::set<uint32_t> codes;
    for (unsigned i = 0; i < gErrorDefinitionCount; ++i) {
        codes.insert(gErrorDefinitions[i]->code);
    }
    EXPECT_EQ(codes.size(), 60u);
}

// Because these codes repeat, a caller holding only the code cannot tell the pair apart; the
// message text is what differs.
TEST(ErrorDefinitionTest, SharedCodesDifferByMessage) {
    EXPECT_EQ(ERROR_USB_NO_DEVICES.code, ERROR_USB_OPEN_FAILED.code);
    EXPECT_STRNE(ERROR_USB_NO_DEVICES.message, ERROR_USB_OPEN_FAILED.message);
    EXPECT_EQ(ERROR_USB_RESPONSE.code, ERROR_USB_RESPONSE_TOO_LONG.code);
    EXPECT_STRNE(ERROR_USB_RESPONSE.message, ERROR_USB_RESPONSE_TOO_LONG.message);
}

TEST(ErrorDefinitionTest, SampleRowsOfEachFamily) {
    // Holds the definition by value, so the checks read a copy of each global's fields rather than
    // the global itself.
    struct Row {
        ErrorDefinition def;
        uint32_t code;
        const char* message;
    };
    // One or two rows per code range, from the general codes to the TCP ones; the whole table is
    // checked row by row in EveryRowInTableOrder.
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
        // The message is streamed into the failure so a wrong code names its row.
        EXPECT_EQ(row.def.code, row.code) << row.message;
        EXPECT_STREQ(row.def.message, row.message);
    }
}

// Checks every slot of gErrorDefinitions by address as well as by value, so reordering the table,
// dropping an entry or pointing a slot at a copy fails here, not only a changed code or text.
TEST(ErrorDefinitionTest, EveryRowInTableOrder) {
    struct Row {
        const ErrorDefinition* def;
        const char* name;
        uint32_t code;
        const char* message;
    };
    // Listed in the table's order; the name column serves only to label failures through
    // SCOPED_TRACE.
    const Row rows[] = {
        {&ERROR_GENERAL, "ERROR_GENERAL", 0xE0000000u, "General error"},
        {&ERROR_HANDLE_INVALID, "ERROR_HANDLE_INVALID", 0xE1000000u, "Invalid handle"},
        {&ERROR_BUFFER_TOO_SMALL, "ERROR_BUFFER_TOO_SMALL", 0xE1000010u, "Buffer too small"},
        {&ERROR_BAD_ALLOC, "ERROR_BAD_ALLOC", 0xE0000010u, "Bad allocation"},
        {&ERROR_BAD_CAST, "ERROR_BAD_CAST", 0xE0000011u, "Bad cast"},
        {&ERROR_BAD_EXCEPTION, "ERROR_BAD_EXCEPTION", 0xE0000012u, "Bad exception"},
        {&ERROR_BAD_TYPEID, "ERROR_BAD_TYPEID", 0xE0000013u, "Bad typeid"},
        {&ERROR_DOMAIN, "ERROR_DOMAIN", 0xE0000020u, "Domain error"},
        {&ERROR_INVALID_ARGUMENT, "ERROR_INVALID_ARGUMENT", 0xE0000021u, "Invalid argument error"},
        {&ERROR_LENGTH, "ERROR_LENGTH", 0xE0000022u, "Length error"},
        {&ERROR_OUT_OF_RANGE, "ERROR_OUT_OF_RANGE", 0xE0000023u, "Out of range error"},
        {&ERROR_OVERFLOW, "ERROR_OVERFLOW", 0xE0000030u, "Overflow error"},
        {&ERROR_RANGE, "ERROR_RANGE", 0xE0000031u, "Range error"},
        {&ERROR_UNDERFLOW, "ERROR_UNDERFLOW", 0xE0000032u, "Underflow error"},
        {&ERROR_IOS_BASE_FAILURE, "ERROR_IOS_BASE_FAILURE", 0xE0000033u, "Ios base failure"},
        {&ERROR_CUPS_IPP_RESPONSE, "ERROR_CUPS_IPP_RESPONSE", 0xE0000040u, "IPP response error"},
        {&ERROR_HANDLE_STATUS_INVALID, "ERROR_HANDLE_STATUS_INVALID", 0xE1000020u,
         "Handle status invalid"},
        {&ERROR_DOCUMENT_STATUS_INVALID, "ERROR_DOCUMENT_STATUS_INVALID", 0xE1000021u,
         "Document status invalid"},
        {&ERROR_PAGE_STATUS_INVALID, "ERROR_PAGE_STATUS_INVALID", 0xE1000022u,
         "Page status invalid"},
        {&ERROR_PROP_GENERAL, "ERROR_PROP_GENERAL", 0xE2000000u, "General property error"},
        {&ERROR_PROP_NOT_FOUND, "ERROR_PROP_NOT_FOUND", 0xE2000001u, "Property '%s' not found"},
        {&ERROR_PROP_CARD_SIZE_NOT_FOUND, "ERROR_PROP_CARD_SIZE_NOT_FOUND", 0xE2000002u,
         "Page size '%s' not found in initialization string"},
        {&ERROR_PROP_PRINTER_NOT_FOUND, "ERROR_PROP_PRINTER_NOT_FOUND", 0xE2000003u,
         "Printer not found in initialization string"},
        {&ERROR_PROP_PARSER_INIT, "ERROR_PROP_PARSER_INIT", 0xE2000004u,
         "property string parser initialization error"},
        {&ERROR_PROP_LAMINATE_NOT_FOUND, "ERROR_PROP_LAMINATE_NOT_FOUND", 0xE2000005u,
         "Lamination '%s' not found in initialization string"},
        {&ERROR_PROP_RIBBON_NOT_FOUND, "ERROR_PROP_RIBBON_NOT_FOUND", 0xE2000006u,
         "Ribbon '%s' not found in initialization string"},
        {&ERROR_PROP_TYPE_CAST, "ERROR_PROP_TYPE_CAST", 0xE2000007u,
         "property value type casting error"},
        {&ERROR_PANEL_NOT_FOUND, "ERROR_PANEL_NOT_FOUND", 0xE2000810u, "No such panel"},
        {&ERROR_END_OF_PANEL, "ERROR_END_OF_PANEL", 0xE2000811u, "End of panel"},
        {&ERROR_PANEL_MEDIA_UNKNOWN, "ERROR_PANEL_MEDIA_UNKNOWN", 0xE2000812u,
         "Panel media unknown"},
        {&ERROR_RIBBON_NOT_SUPPORTED, "ERROR_RIBBON_NOT_SUPPORTED", 0xE2000813u,
         "Ribbon does not support this"},
        {&ERROR_USB_SEND_FAILED, "ERROR_USB_SEND_FAILED", 0xE2001410u, "Send failed"},
        {&ERROR_USB_DEVICE_DESCRIPTOR, "ERROR_USB_DEVICE_DESCRIPTOR", 0xE2001411u,
         "Invalid Device Descriptor"},
        {&ERROR_USB_INITIALIZATION, "ERROR_USB_INITIALIZATION", 0xE2001412u,
         "Initialization Failed"},
        {&ERROR_USB_NO_DEVICES, "ERROR_USB_NO_DEVICES", 0xE2001413u, "No printing devices found"},
        {&ERROR_USB_OPEN_FAILED, "ERROR_USB_OPEN_FAILED", 0xE2001413u, "Failed to obtain handle"},
        {&ERROR_USB_PRINTER_NOT_FOUND, "ERROR_USB_PRINTER_NOT_FOUND", 0xE2001414u,
         "USB Printer not found"},
        {&ERROR_USB_RECV_FAILED, "ERROR_USB_RECV_FAILED", 0xE2001415u, "Receive failed"},
        {&ERROR_USB_SOCKET_SELECT, "ERROR_USB_SOCKET_SELECT", 0xE2001416u, "Socket select failure"},
        {&ERROR_USB_SOCKET_SEND, "ERROR_USB_SOCKET_SEND", 0xE2001417u, "Socket send failure"},
        {&ERROR_USB_SOCKET_RECEIVE, "ERROR_USB_SOCKET_RECEIVE", 0xE2001418u,
         "Socket receive failure"},
        {&ERROR_USB_RESPONSE, "ERROR_USB_RESPONSE", 0xE2001419u, "Invalid response message"},
        {&ERROR_USB_RESPONSE_TOO_LONG, "ERROR_USB_RESPONSE_TOO_LONG", 0xE2001419u,
         "Response message too long"},
        {&ERROR_USB_INVALID_CMD_LEN, "ERROR_USB_INVALID_CMD_LEN", 0xE200141Au, "No command data"},
        {&ERROR_USB_INTERFACE_NONEXIST, "ERROR_USB_INTERFACE_NONEXIST", 0xE200141Bu,
         "USB interface does not exist"},
        {&ERROR_USB_INTERFACE_CLAIMED, "ERROR_USB_INTERFACE_CLAIMED", 0xE200141Cu,
         "USB device already claimed"},
        {&ERROR_USB_DEVICE_DISCONNECT, "ERROR_USB_DEVICE_DISCONNECT", 0xE200141Du,
         "USB device disconnected"},
        {&ERROR_USB_CLAIMING_FAILURE, "ERROR_USB_CLAIMING_FAILURE", 0xE200141Eu,
         "USB other error claiming interface"},
        {&ERROR_USB_INTERFACE_NOT_CLAIMED, "ERROR_USB_INTERFACE_NOT_CLAIMED", 0xE200141Fu,
         "USB not claimed"},
        {&ERROR_USB_DISCONNECTED, "ERROR_USB_DISCONNECTED", 0xE2001420u,
         "USB has been disconnected"},
        {&ERROR_USB_DEVICE_RELEASE_FAILURE, "ERROR_USB_DEVICE_RELEASE_FAILURE", 0xE2001421u,
         "USB release error"},
        {&ERROR_USB_TEAR_DOWN, "ERROR_USB_TEAR_DOWN", 0xE2001422u,
         "USB release interface kernel driver failed"},
        {&ERROR_USB_SETUP_FAILURE, "ERROR_USB_SETUP_FAILURE", 0xE2001423u,
         "USB attach interface kernel driver failed"},
        {&ERROR_TCP_SEND_FAILED, "ERROR_TCP_SEND_FAILED", 0xE2001810u, "Send failed"},
        {&ERROR_TCP_RECV_FAILED, "ERROR_TCP_RECV_FAILED", 0xE2001811u, "Receive failed"},
        {&ERROR_TCP_SOCKOPEN_FAILED, "ERROR_TCP_SOCKOPEN_FAILED", 0xE2001812u,
         "Failed to open socket"},
        {&ERROR_TCP_INVALID_ADDRESS, "ERROR_TCP_INVALID_ADDRESS", 0xE2001813u,
         "Invalid TCP address"},
        {&ERROR_TCP_CONNECT_FAILED, "ERROR_TCP_CONNECT_FAILED", 0xE2001814u,
         "Failed to connect to socket"},
        {&ERROR_TCP_INVALID_CMD_LEN, "ERROR_TCP_INVALID_CMD_LEN", 0xE2001815u, "No command data"},
        {&ERROR_TCP_SOCKET_SELECT, "ERROR_TCP_SOCKET_SELECT", 0xE2001816u, "Socket select failure"},
        {&ERROR_TCP_SOCKET_SEND, "ERROR_TCP_SOCKET_SEND", 0xE2001817u, "Socket send failure"},
        {&ERROR_TCP_SOCKET_RECEIVE, "ERROR_TCP_SOCKET_RECEIVE", 0xE2001818u,
         "Socket receive failure"},
    };
    // Both lists must have the same length before rows[i] is read with i up to
    // gErrorDefinitionCount; otherwise the loop could index past the end of rows.
    ASSERT_EQ(std::size(rows), size_t(gErrorDefinitionCount));
    // Walks rows and the table in step, so row i describes slot i.
    for (unsigned i = 0; i < gErrorDefinitionCount; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        // Pointer equality: slot i must be the address of the named global itself.
        EXPECT_EQ(gErrorDefinitions[i], row.def);
        EXPECT_EQ(row.def->code, row.code);
        EXPECT_STREQ(row.def->message, row.message);
    }
}

// what() is the definition's message with its first '%s' replaced by the argument's text up to its
// first NUL. The cases show the edges: an empty argument leaves the '%s' in place, a message
// without a placeholder ignores the argument, a '%s' inside the argument is not expanded again,
// and substitution goes by the string's length, so a 3-byte argument starting with NUL still
// replaces the placeholder with nothing.
TEST(RdfExceptionTest, ArgumentReplacesFirstPlaceholder) {
    struct Case {
        ErrorDefinition def;
        // A std::string so embedded NUL bytes reach the constructor; the last two cases build
        // theirs with an explicit length.
        std::string argument;
        const char* expected;
    };
    const Case cases[] = {
        {ERROR_PROP_NOT_FOUND, "Gamma", "Property 'Gamma' not found"},
        {ERROR_PROP_NOT_FOUND, "", "Property '%s' not found"},
        {ERROR_GENERAL, "x", "General error"},
        {ERROR_PROP_CARD_SIZE_NOT_FOUND, "CR79",
         "Page size 'CR79' not found in initialization string"},
        {ERROR_PROP_RIBBON_NOT_FOUND, "a%sb", "Ribbon 'a%sb' not found in initialization string"},
        {ERROR_PROP_NOT_FOUND, std::string("ab\0cd", 5), "Property 'ab' not found"},
        // A non-empty argument whose text ends at once still takes the placeholder's place.
        {ERROR_PROP_NOT_FOUND, std::string("\0cd", 3), "Property '' not found"},
    };
    for (const Case& c : cases) {
        RdfException e(c.def, c.argument);
        EXPECT_STREQ(e.what(), c.expected);
        // The code is the definition's, whatever argument was given.
        EXPECT_EQ(e.getErrorCode(), c.def.code);
    }
    // Run after the loop: building the exceptions above must leave the shared template unchanged,
    // '%s' included.
    EXPECT_STREQ(ERROR_PROP_NOT_FOUND.message, "Property '%s' not found");
}

// The static getErrorCode maps a standard exception to its table code. overflow_error,
// range_error, underflow_error and ios_base::failure derive from runtime_error, and domain_error,
// invalid_argument, length_error and out_of_range from logic_error, yet each gets its own code
// while plain runtime_error, logic_error and std::exception get the general 0xE0000000; the most
// derived known type decides.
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
    // An RdfException passed to the same function yields the code it was built with, here
    // ERROR_PAGE_STATUS_INVALID's 0xE1000022.
    EXPECT_EQ(RdfException::getErrorCode(RdfException(ERROR_PAGE_STATUS_INVALID)), 0xE1000022u);
}
