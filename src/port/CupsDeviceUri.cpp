// SPDX-License-Identifier: Apache-2.0
#include "CupsDeviceUri.h"

#include "LocalCupsServer.h"

// Returns an empty string in each failing case: no connection, a queue name that makes no URI, a
// failed request, or no device-uri attribute holding a string. Callers cannot tell these cases
// apart.
std::string queryDeviceUri(const std::string& queue) {
    http_t* http = connectToLocalCups();
    if (http == nullptr) {
        return std::string();
    }
    std::string result;
    // A name too long for a URI is no queue.
    const std::string printerUri = localPrinterUri(queue);
    if (!printerUri.empty()) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printerUri.c_str());
        // cupsDoRequest frees the request itself, whether or not it returns a response.
        if (ipp_t* response = cupsDoRequest(http, request, "/")) {
            ipp_attribute_t* attribute = ippFindAttribute(response, "device-uri", IPP_TAG_ZERO);
            const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
            if (value != nullptr) {
                // The string belongs to the response, so it is copied before ippDelete frees it.
                result = value;
            }
            ippDelete(response);
        }
    }
    httpClose(http);
    return result;
}
