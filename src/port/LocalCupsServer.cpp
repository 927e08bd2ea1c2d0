// SPDX-License-Identifier: Apache-2.0
#include "LocalCupsServer.h"

namespace {

constexpr int CONNECT_TIMEOUT_MS = 30000;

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

std::string localPrinterUri(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, serverHostName(),
                         ippPort(), "/printers/%s", queue.c_str()) != HTTP_URI_STATUS_OK) {
        return std::string();
    }
    return uri;
}
