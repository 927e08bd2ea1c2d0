// SPDX-License-Identifier: Apache-2.0
#include "TcpAddress.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

#include "AsciiCase.h"

namespace {

// Names under "invalid" never exist (RFC 6761): they are refused without asking the network.
bool isReservedInvalidName(const std::string& host) {
    std::string name = host;
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    const std::string suffix = ".invalid";
    return equalsIgnoringCase(name.c_str(), "invalid") ||
           (name.size() > suffix.size() &&
            equalsIgnoringCase(name.c_str() + name.size() - suffix.size(), suffix.c_str()));
}

} // namespace

std::vector<TcpAddress> resolveTcpAddresses(const std::string& host, const std::string& port,
                                            std::string& why) {
    std::vector<TcpAddress> addresses;
    if (host.empty() || isReservedInvalidName(host)) {
        why = gai_strerror(EAI_NONAME);
        return addresses;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int result = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (result != 0) {
        why = result == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(result);
        return addresses;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen <= sizeof(sockaddr_storage)) {
            TcpAddress address;
            std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
            address.length = entry->ai_addrlen;
            addresses.push_back(address);
        }
    }
    freeaddrinfo(found);
    if (addresses.empty()) {
        why = gai_strerror(EAI_NONAME);
    }
    return addresses;
}
