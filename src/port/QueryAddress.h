// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Where the printer of a device URI answers queries, read from the URI alone (nothing is
// resolved here) as libcups reads it. socket:// gives the printer's host, whose query port is the
// printer's own whatever port prints; usb:// gives maker, model and serial number. Every other
// scheme names no query port: an ipp, ipps or lpd host may be a print server rather than the
// printer, and dnssd names a service, not a host. User info is never part of the host.
struct QueryAddress {
    enum Kind { NONE, NETWORK, USB };

    Kind kind = NONE;
    // NETWORK: the host decoded, without the brackets of an IPv6 literal; a zone follows its
    // address after "%".
    std::string host;
    // USB: as the URI writes them, still percent-coded.
    std::string maker;
    std::string model;
    std::string serial;
    // NONE: why no query port can be made from the URI.
    std::string fault;
};

QueryAddress parseQueryAddress(const std::string& uri);

// The URI as it may stand in a status line: on one line, and without anything that may be its
// user info (a password may stand there alone): all from the authority's start to its last "@".
std::string uriForMessages(const std::string& uri);
// The host read from uri as it may stand in a status line beside it: "****" where the URI's
// masked part holds it.
std::string hostForMessages(const std::string& uri, const std::string& host);
