// SPDX-License-Identifier: Apache-2.0
#include "TcpAddress.h"

#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "AsciiCase.h"

namespace {

// The lookup function is kept in a function-local static. It stays empty until
// replaceAddressLookup fills it, and lookUp treats an empty one as a request for getaddrinfo.
AddressLookup& addressLookup() {
    static AddressLookup lookup;
    return lookup;
}

// What hosts resolved to in this process, by host and port. The programs use it from one thread.
std::map<std::pair<std::string, std::string>, std::vector<TcpAddress>>& foundHosts() {
    // Entries are added only by resolveTcpHostOnce after a lookup that found at least one address,
    // and replaceAddressLookup clears them.
    static std::map<std::pair<std::string, std::string>, std::vector<TcpAddress>> found;
    return found;
}

int lookUp(const char* host, const char* port, const addrinfo* hints, addrinfo** found) {
    const AddressLookup& replaced = addressLookup();
    return replaced ? replaced(host, port, hints, found) : getaddrinfo(host, port, hints, found);
}

// Names under "invalid" never exist (RFC 6761): they are refused without asking the network.
bool isReservedInvalidName(const std::string& host) {
    // A trailing dot is dropped first, so "printer.INVALID." is tested as "printer.INVALID", which
    // ends in ".invalid" ignoring case and is refused.
    std::string name = host;
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    const std::string suffix = ".invalid";
    return equalsIgnoringCase(name.c_str(), "invalid") ||
           (name.size() > suffix.size() &&
            equalsIgnoringCase(name.c_str() + name.size() - suffix.size(), suffix.c_str()));
}

// The interface a zone names, by name or number; 0 when there is none.
unsigned zoneIndex(const std::string& zone) {
    // A zone that names an interface wins. Only an all-digit zone is read as an index: "3" gives
    // 3, while an unknown "eth9" or "3x" gives 0.
    if (unsigned index = if_nametoindex(zone.c_str())) {
        return index;
    }
    if (zone.empty() || zone.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return static_cast<unsigned>(std::strtoul(zone.c_str(), nullptr, 10));
}

// Builds a result with no addresses, so callers see the failure through an empty list.
TcpResolution failure(const std::string& why, bool temporary) {
    TcpResolution resolution;
    resolution.why = why;
    resolution.temporary = temporary;
    return resolution;
}

} // namespace

TcpResolution resolveTcpHost(const std::string& host, const std::string& port) {
    // An empty or reserved name is refused before the resolver is asked, and the refusal is never
    // marked temporary.
    if (host.empty() || isReservedInvalidName(host)) {
        return failure(gai_strerror(EAI_NONAME), false);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With AI_NUMERICSERV the port must be a decimal number, because the resolver does not look up
    // service names.
    hints.ai_flags = AI_NUMERICSERV;
    // An IPv6 address with a zone ("fe80::1%eth0", "::1%lo"): the resolver takes a zone on a
    // link-local address only, so the address goes alone and the zone becomes its scope.
    std::string name = host;
    unsigned scope = 0;
    const std::string::size_type percent = host.find('%');
    if (percent != std::string::npos) {
        scope = zoneIndex(host.substr(percent + 1));
        if (scope == 0) {
            return failure("no such network interface", false);
        }
        name.erase(percent);
        hints.ai_family = AF_INET6;
        // From here the part before '%' must be an IPv6 literal. A host name with a zone fails in
        // the resolver instead of being looked up.
        hints.ai_flags |= AI_NUMERICHOST;
    }
    addrinfo* found = nullptr;
    int result = lookUp(name.c_str(), port.c_str(), &hints, &found);
    if (result != 0) {
        // With EAI_SYSTEM the reason is in errno, not in the resolver's code. Only EAI_AGAIN is
        // marked temporary, so resolveTcpHostOnce's caller may try again.
        return failure(result == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(result),
                       result == EAI_AGAIN);
    }
    TcpResolution resolution;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // An entry too long for sockaddr_storage is skipped rather than copied past the end of
        // address.
        if (entry->ai_addrlen <= sizeof(sockaddr_storage)) {
            TcpAddress address;
            std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
            address.length = entry->ai_addrlen;
            // The family was forced to AF_INET6, so with a zone every entry receives the scope.
            if (scope != 0 && entry->ai_family == AF_INET6) {
                reinterpret_cast<sockaddr_in6*>(&address.address)->sin6_scope_id = scope;
            }
            resolution.addresses.push_back(address);
        }
    }
    freeaddrinfo(found);
    if (resolution.addresses.empty()) {
        // Every entry was skipped, so the result reads as a lasting "no such name".
        resolution.why = gai_strerror(EAI_NONAME);
    }
    return resolution;
}

TcpResolution resolveTcpHostOnce(const std::string& host, const std::string& port) {
    // The key is the exact text given, so "Printer" and "printer" are resolved and kept
    // separately.
    const auto key = std::make_pair(host, port);
    auto known = foundHosts().find(key);
    if (known != foundHosts().end()) {
        TcpResolution resolution;
        // A cached answer carries an empty why and temporary false, as a fresh success would.
        resolution.addresses = known->second;
        return resolution;
    }
    TcpResolution resolution = resolveTcpHost(host, port);
    // A failure is not cached, so the next call asks the resolver again.
    if (!resolution.addresses.empty()) {
        foundHosts()[key] = resolution.addresses;
    }
    return resolution;
}

void replaceAddressLookup(AddressLookup lookup) {
    addressLookup() = std::move(lookup);
    // Answers from the resolver that was just replaced would no longer match, so they are dropped.
    foundHosts().clear();
}
