// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

struct addrinfo;

// One address of a printer's query service, of either family.
struct TcpAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// What the resolver gave for a host.
struct TcpResolution {
    // In the resolver's order; empty when there are none.
    std::vector<TcpAddress> addresses;
    // When there are none: what the resolver said.
    std::string why;
    // When there are none: the resolver could not answer for now (EAI_AGAIN), so asking later may
    // find them.
    bool temporary = false;
};

// The addresses of host (a name, a dotted IPv4 address or an IPv6 literal) at the decimal port.
TcpResolution resolveTcpHost(const std::string& host, const std::string& port);

// The same, once per process: the addresses found are kept for the rest of the program's run (its
// ports are opened again and again). A failure is not kept: a temporary one may pass.
TcpResolution resolveTcpHostOnce(const std::string& host, const std::string& port);

// The resolver, getaddrinfo unless replaced: what it finds is freed with freeaddrinfo.
using AddressLookup =
    std::function<int(const char* host, const char* port, const addrinfo* hints, addrinfo** found)>;
// Puts lookup in the resolver's place for the whole process (tests only); an empty one puts
// getaddrinfo back. What the one before found is forgotten.
void replaceAddressLookup(AddressLookup lookup);
