// SPDX-License-Identifier: Apache-2.0
#include "CupsDeviceUri.h"

#include <cups/cups.h>

namespace {

constexpr int CONNECT_TIMEOUT_MS = 30000;

// The name by which this machine reaches its own CUPS server; a local socket path is no host.
const char* serverHostName() {
    const char* server = cupsServer();
    return (server == nullptr || server[0] == '/') ? "localhost" : server;
}

} // namespace

std::string queryDeviceUri(const std::string& queue) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                CONNECT_TIMEOUT_MS, nullptr);
    if (http == nullptr) {
        return std::string();
    }
    char printerUri[HTTP_MAX_URI];
    std::string result;
    // The queue name is coded into the URI, so it cannot change the request's structure; a
    // name too long for a URI is no queue.
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof printerUri, "ipp", nullptr,
                         serverHostName(), ippPort(), "/printers/%s",
                         queue.c_str()) == HTTP_URI_STATUS_OK) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
        if (ipp_t* response = cupsDoRequest(http, request, "/")) {
            ipp_attribute_t* attribute = ippFindAttribute(response, "device-uri", IPP_TAG_ZERO);
            const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
            if (value != nullptr) {
                result = value;
            }
            ippDelete(response);
        }
    }
    httpClose(http);
    return result;
}
