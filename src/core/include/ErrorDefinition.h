// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// One failure the driver can report as a number: the code crosses the RDF API, the message
// serves log lines. Some messages hold one "%s" for an argument.
struct ErrorDefinition {
    // The number reported for the failure: RdfException keeps it as its code, and
    // standardErrorCode hands it back for the exception kinds it knows.
    uint32_t code;
    // RdfException replaces only the first "%s", and only with a non-empty argument. A message
    // such as "Property %s not found" with the argument "Ribbon" reads "Property Ribbon not
    // found"; an empty argument, or a message with no "%s", leaves the text as it is.
    const char* message;
};

// The code of every exception whose kind neither RdfException::getErrorCode nor standardErrorCode
// recognises.
extern const ErrorDefinition ERROR_GENERAL;
extern const ErrorDefinition ERROR_HANDLE_INVALID;
extern const ErrorDefinition ERROR_BUFFER_TOO_SMALL;
// From here through ERROR_IOS_BASE_FAILURE, each definition matches one standard-library exception
// class in standardErrorCode. That function returns none of the definitions after these.
extern const ErrorDefinition ERROR_BAD_ALLOC;
extern const ErrorDefinition ERROR_BAD_CAST;
extern const ErrorDefinition ERROR_BAD_EXCEPTION;
extern const ErrorDefinition ERROR_BAD_TYPEID;
extern const ErrorDefinition ERROR_DOMAIN;
extern const ErrorDefinition ERROR_INVALID_ARGUMENT;
extern const ErrorDefinition ERROR_LENGTH;
extern const ErrorDefinition ERROR_OUT_OF_RANGE;
extern const ErrorDefinition ERROR_OVERFLOW;
extern const ErrorDefinition ERROR_RANGE;
extern const ErrorDefinition ERROR_UNDERFLOW;
extern const ErrorDefinition ERROR_IOS_BASE_FAILURE;
extern const ErrorDefinition ERROR_CUPS_IPP_RESPONSE;
extern const ErrorDefinition ERROR_HANDLE_STATUS_INVALID;
extern const ErrorDefinition ERROR_DOCUMENT_STATUS_INVALID;
extern const ErrorDefinition ERROR_PAGE_STATUS_INVALID;
extern const ErrorDefinition ERROR_PROP_GENERAL;
extern const ErrorDefinition ERROR_PROP_NOT_FOUND;
extern const ErrorDefinition ERROR_PROP_CARD_SIZE_NOT_FOUND;
extern const ErrorDefinition ERROR_PROP_PRINTER_NOT_FOUND;
extern const ErrorDefinition ERROR_PROP_PARSER_INIT;
extern const ErrorDefinition ERROR_PROP_LAMINATE_NOT_FOUND;
extern const ErrorDefinition ERROR_PROP_RIBBON_NOT_FOUND;
extern const ErrorDefinition ERROR_PROP_TYPE_CAST;
extern const ErrorDefinition ERROR_PANEL_NOT_FOUND;
extern const ErrorDefinition ERROR_END_OF_PANEL;
extern const ErrorDefinition ERROR_PANEL_MEDIA_UNKNOWN;
extern const ErrorDefinition ERROR_RIBBON_NOT_SUPPORTED;
extern const ErrorDefinition ERROR_USB_SEND_FAILED;
extern const ErrorDefinition ERROR_USB_DEVICE_DESCRIPTOR;
extern const ErrorDefinition ERROR_USB_INITIALIZATION;
extern const ErrorDefinition ERROR_USB_NO_DEVICES;
extern const ErrorDefinition ERROR_USB_OPEN_FAILED;
extern const ErrorDefinition ERROR_USB_PRINTER_NOT_FOUND;
extern const ErrorDefinition ERROR_USB_RECV_FAILED;
extern const ErrorDefinition ERROR_USB_SOCKET_SELECT;
extern const ErrorDefinition ERROR_USB_SOCKET_SEND;
extern const ErrorDefinition ERROR_USB_SOCKET_RECEIVE;
extern const ErrorDefinition ERROR_USB_RESPONSE;
extern const ErrorDefinition ERROR_USB_RESPONSE_TOO_LONG;
extern const ErrorDefinition ERROR_USB_INVALID_CMD_LEN;
extern const ErrorDefinition ERROR_USB_INTERFACE_NONEXIST;
extern const ErrorDefinition ERROR_USB_INTERFACE_CLAIMED;
extern const ErrorDefinition ERROR_USB_DEVICE_DISCONNECT;
extern const ErrorDefinition ERROR_USB_CLAIMING_FAILURE;
extern const ErrorDefinition ERROR_USB_INTERFACE_NOT_CLAIMED;
extern const ErrorDefinition ERROR_USB_DISCONNECTED;
extern const ErrorDefinition ERROR_USB_DEVICE_RELEASE_FAILURE;
extern const ErrorDefinition ERROR_USB_TEAR_DOWN;
extern const ErrorDefinition ERROR_USB_SETUP_FAILURE;
extern const ErrorDefinition ERROR_TCP_SEND_FAILED;
extern const ErrorDefinition ERROR_TCP_RECV_FAILED;
extern const ErrorDefinition ERROR_TCP_SOCKOPEN_FAILED;
extern const ErrorDefinition ERROR_TCP_INVALID_ADDRESS;
extern const ErrorDefinition ERROR_TCP_CONNECT_FAILED;
extern const ErrorDefinition ERROR_TCP_INVALID_CMD_LEN;
extern const ErrorDefinition ERROR_TCP_SOCKET_SELECT;
extern const ErrorDefinition ERROR_TCP_SOCKET_SEND;
extern const ErrorDefinition ERROR_TCP_SOCKET_RECEIVE;

// Every definition of the table, in table order (for lookups by code and for tests).
extern const ErrorDefinition* const gErrorDefinitions[];
// The number of entries in gErrorDefinitions. The array is declared without a bound, so code
// outside its defining file cannot take its size. A lookup by code must stop at this count: valid
// indexes run from 0 to the count minus one.
extern const unsigned gErrorDefinitionCount;
