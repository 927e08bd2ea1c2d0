// SPDX-License-Identifier: Apache-2.0
#include "ErrorDefinition.h"

// Each entry pairs a 32-bit code with its message text. The entries from ERROR_BAD_ALLOC to
// ERROR_IOS_BASE_FAILURE are named after the standard C++ exception kinds.
const ErrorDefinition ERROR_GENERAL = {0xE0000000u, "General error"};
const ErrorDefinition ERROR_HANDLE_INVALID = {0xE1000000u, "Invalid handle"};
const ErrorDefinition ERROR_BUFFER_TOO_SMALL = {0xE1000010u, "Buffer too small"};
const ErrorDefinition ERROR_BAD_ALLOC = {0xE0000010u, "Bad allocation"};
const ErrorDefinition ERROR_BAD_CAST = {0xE0000011u, "Bad cast"};
const ErrorDefinition ERROR_BAD_EXCEPTION = {0xE0000012u, "Bad exception"};
const ErrorDefinition ERROR_BAD_TYPEID = {0xE0000013u, "Bad typeid"};
const ErrorDefinition ERROR_DOMAIN = {0xE0000020u, "Domain error"};
const ErrorDefinition ERROR_INVALID_ARGUMENT = {0xE0000021u, "Invalid argument error"};
const ErrorDefinition ERROR_LENGTH = {0xE0000022u, "Length error"};
const ErrorDefinition ERROR_OUT_OF_RANGE = {0xE0000023u, "Out of range error"};
const ErrorDefinition ERROR_OVERFLOW = {0xE0000030u, "Overflow error"};
const ErrorDefinition ERROR_RANGE = {0xE0000031u, "Range error"};
const ErrorDefinition ERROR_UNDERFLOW = {0xE0000032u, "Underflow error"};
const ErrorDefinition ERROR_IOS_BASE_FAILURE = {0xE0000033u, "Ios base failure"};
const ErrorDefinition ERROR_CUPS_IPP_RESPONSE = {0xE0000040u, "IPP response error"};
const ErrorDefinition ERROR_HANDLE_STATUS_INVALID = {0xE1000020u, "Handle status invalid"};
const ErrorDefinition ERROR_DOCUMENT_STATUS_INVALID = {0xE1000021u, "Document status invalid"};
const ErrorDefinition ERROR_PAGE_STATUS_INVALID = {0xE1000022u, "Page status invalid"};
const ErrorDefinition ERROR_PROP_GENERAL = {0xE2000000u, "General property error"};
// This message and three later ones (card size, lamination, ribbon) carry a %s placeholder for a
// name.
const ErrorDefinition ERROR_PROP_NOT_FOUND = {0xE2000001u, "Property '%s' not found"};
const ErrorDefinition ERROR_PROP_CARD_SIZE_NOT_FOUND = {
    0xE2000002u, "Page size '%s' not found in initialization string"};
const ErrorDefinition ERROR_PROP_PRINTER_NOT_FOUND = {0xE2000003u,
                                                      "Printer not found in initialization string"};
const ErrorDefinition ERROR_PROP_PARSER_INIT = {0xE2000004u,
                                                "property string parser initialization error"};
const ErrorDefinition ERROR_PROP_LAMINATE_NOT_FOUND = {
    0xE2000005u, "Lamination '%s' not found in initialization string"};
const ErrorDefinition ERROR_PROP_RIBBON_NOT_FOUND = {
    0xE2000006u, "Ribbon '%s' not found in initialization string"};
const ErrorDefinition ERROR_PROP_TYPE_CAST = {0xE2000007u, "property value type casting error"};
const ErrorDefinition ERROR_PANEL_NOT_FOUND = {0xE2000810u, "No such panel"};
const ErrorDefinition ERROR_END_OF_PANEL = {0xE2000811u, "End of panel"};
const ErrorDefinition ERROR_PANEL_MEDIA_UNKNOWN = {0xE2000812u, "Panel media unknown"};
const ErrorDefinition ERROR_RIBBON_NOT_SUPPORTED = {0xE2000813u, "Ribbon does not support this"};
// The USB entries and the TCP entries at the end reuse texts such as Send failed, Receive failed
// and No command data, so only the code tells them apart.
const ErrorDefinition ERROR_USB_SEND_FAILED = {0xE2001410u, "Send failed"};
const ErrorDefinition ERROR_USB_DEVICE_DESCRIPTOR = {0xE2001411u, "Invalid Device Descriptor"};
const ErrorDefinition ERROR_USB_INITIALIZATION = {0xE2001412u, "Initialization Failed"};
const ErrorDefinition ERROR_USB_NO_DEVICES = {0xE2001413u, "No printing devices found"};
const ErrorDefinition ERROR_USB_OPEN_FAILED = {0xE2001413u, "Failed to obtain handle"};
const ErrorDefinition ERROR_USB_PRINTER_NOT_FOUND = {0xE2001414u, "USB Printer not found"};
const ErrorDefinition ERROR_USB_RECV_FAILED = {0xE2001415u, "Receive failed"};
const ErrorDefinition ERROR_USB_SOCKET_SELECT = {0xE2001416u, "Socket select failure"};
const ErrorDefinition ERROR_USB_SOCKET_SEND = {0xE2001417u, "Socket send failure"};
const ErrorDefinition ERROR_USB_SOCKET_RECEIVE = {0xE2001418u, "Socket receive failure"};
const ErrorDefinition ERROR_USB_RESPONSE = {0xE2001419u, "Invalid response message"};
const ErrorDefinition ERROR_USB_RESPONSE_TOO_LONG = {0xE2001419u, "Response message too long"};
const ErrorDefinition ERROR_USB_INVALID_CMD_LEN = {0xE200141Au, "No command data"};
const ErrorDefinition ERROR_USB_INTERFACE_NONEXIST = {0xE200141Bu, "USB interface does not exist"};
const ErrorDefinition ERROR_USB_INTERFACE_CLAIMED = {0xE200141Cu, "USB device already claimed"};
const ErrorDefinition ERROR_USB_DEVICE_DISCONNECT = {0xE200141Du, "USB device disconnected"};
const ErrorDefinition ERROR_USB_CLAIMING_FAILURE = {0xE200141Eu,
                                                    "USB other error claiming interface"};
const ErrorDefinition ERROR_USB_INTERFACE_NOT_CLAIMED = {0xE200141Fu, "USB not claimed"};
const ErrorDefinition ERROR_USB_DISCONNECTED = {0xE2001420u, "USB has been disconnected"};
const ErrorDefinition ERROR_USB_DEVICE_RELEASE_FAILURE = {0xE2001421u, "USB release error"};
const ErrorDefinition ERROR_USB_TEAR_DOWN = {0xE2001422u,
                                             "USB release interface kernel driver failed"};
const ErrorDefinition ERROR_USB_SETUP_FAILURE = {0xE2001423u,
                                                 "USB attach interface kernel driver failed"};
const ErrorDefinition ERROR_TCP_SEND_FAILED = {0xE2001810u, "Send failed"};
const ErrorDefinition ERROR_TCP_RECV_FAILED = {0xE2001811u, "Receive failed"};
const ErrorDefinition ERROR_TCP_SOCKOPEN_FAILED = {0xE2001812u, "Failed to open socket"};
const ErrorDefinition ERROR_TCP_INVALID_ADDRESS = {0xE2001813u, "Invalid TCP address"};
const ErrorDefinition ERROR_TCP_CONNECT_FAILED = {0xE2001814u, "Failed to connect to socket"};
const ErrorDefinition ERROR_TCP_INVALID_CMD_LEN = {0xE2001815u, "No command data"};
const ErrorDefinition ERROR_TCP_SOCKET_SELECT = {0xE2001816u, "Socket select failure"};
const ErrorDefinition ERROR_TCP_SOCKET_SEND = {0xE2001817u, "Socket send failure"};
const ErrorDefinition ERROR_TCP_SOCKET_RECEIVE = {0xE2001818u, "Socket receive failure"};

// Lists each of the 62 definitions above exactly once, in declaration order. A new definition
// appears here only if it is added to this array too.
const ErrorDefinition* const gErrorDefinitions[] = {
    &ERROR_GENERAL,
    &ERROR_HANDLE_INVALID,
    &ERROR_BUFFER_TOO_SMALL,
    &ERROR_BAD_ALLOC,
    &ERROR_BAD_CAST,
    &ERROR_BAD_EXCEPTION,
    &ERROR_BAD_TYPEID,
    &ERROR_DOMAIN,
    &ERROR_INVALID_ARGUMENT,
    &ERROR_LENGTH,
    &ERROR_OUT_OF_RANGE,
    &ERROR_OVERFLOW,
    &ERROR_RANGE,
    &ERROR_UNDERFLOW,
    &ERROR_IOS_BASE_FAILURE,
    &ERROR_CUPS_IPP_RESPONSE,
    &ERROR_HANDLE_STATUS_INVALID,
    &ERROR_DOCUMENT_STATUS_INVALID,
    &ERROR_PAGE_STATUS_INVALID,
    &ERROR_PROP_GENERAL,
    &ERROR_PROP_NOT_FOUND,
    &ERROR_PROP_CARD_SIZE_NOT_FOUND,
    &ERROR_PROP_PRINTER_NOT_FOUND,
    &ERROR_PROP_PARSER_INIT,
    &ERROR_PROP_LAMINATE_NOT_FOUND,
    &ERROR_PROP_RIBBON_NOT_FOUND,
    &ERROR_PROP_TYPE_CAST,
    &ERROR_PANEL_NOT_FOUND,
    &ERROR_END_OF_PANEL,
    &ERROR_PANEL_MEDIA_UNKNOWN,
    &ERROR_RIBBON_NOT_SUPPORTED,
    &ERROR_USB_SEND_FAILED,
    &ERROR_USB_DEVICE_DESCRIPTOR,
    &ERROR_USB_INITIALIZATION,
    &ERROR_USB_NO_DEVICES,
    &ERROR_USB_OPEN_FAILED,
    &ERROR_USB_PRINTER_NOT_FOUND,
    &ERROR_USB_RECV_FAILED,
    &ERROR_USB_SOCKET_SELECT,
    &ERROR_USB_SOCKET_SEND,
    &ERROR_USB_SOCKET_RECEIVE,
    &ERROR_USB_RESPONSE,
    &ERROR_USB_RESPONSE_TOO_LONG,
    &ERROR_USB_INVALID_CMD_LEN,
    &ERROR_USB_INTERFACE_NONEXIST,
    &ERROR_USB_INTERFACE_CLAIMED,
    &ERROR_USB_DEVICE_DISCONNECT,
    &ERROR_USB_CLAIMING_FAILURE,
    &ERROR_USB_INTERFACE_NOT_CLAIMED,
    &ERROR_USB_DISCONNECTED,
    &ERROR_USB_DEVICE_RELEASE_FAILURE,
    &ERROR_USB_TEAR_DOWN,
    &ERROR_USB_SETUP_FAILURE,
    &ERROR_TCP_SEND_FAILED,
    &ERROR_TCP_RECV_FAILED,
    &ERROR_TCP_SOCKOPEN_FAILED,
    &ERROR_TCP_INVALID_ADDRESS,
    &ERROR_TCP_CONNECT_FAILED,
    &ERROR_TCP_INVALID_CMD_LEN,
    &ERROR_TCP_SOCKET_SELECT,
    &ERROR_TCP_SOCKET_SEND,
    &ERROR_TCP_SOCKET_RECEIVE,
};

// Derived from the array's size, so it follows the array without edits; as shown it is 62.
const unsigned gErrorDefinitionCount = sizeof(gErrorDefinitions) / sizeof(gErrorDefinitions[0]);
