// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

// One address of a printer's query service, of either family.
struct TcpAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// The addresses of host (a name, a dotted IPv4 address or an IPv6 literal) at the decimal port,
// in the resolver's order. Empty when there are none; why then says what the resolver said.
std::vector<TcpAddress> resolveTcpAddresses(const std::string& host, const std::string& port,
                                            std::string& why);
