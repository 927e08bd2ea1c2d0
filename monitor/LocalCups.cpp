// SPDX-License-Identifier: Apache-2.0
#include "LocalCups.h"

namespace {

constexpr int CONNECT_TIMEOUT_MS = 30000;
constexpr size_t URI_CAPACITY = 1024;

// The name by which this machine reaches its own CUPS server; a local socket path is no host.
const char* serverHostName() {
    const char* server = cupsServer();
    return (server == nullptr || server[0] == '/') ? "localhost" : server;
}

} // namespace

http_t* connectToLocalCups() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        CONNECT_TIMEOUT_MS, nullptr);
}

ipp_t* newGetJobsRequest(const std::string& queue, std::string& printerUri) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[URI_CAPACITY] = "";
    // Every part is coded, so the queue name cannot change the URI's structure.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, serverHostName(),
                     ippPort(), "/printers/%s", queue.c_str());
    printerUri = uri;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    return request;
}
