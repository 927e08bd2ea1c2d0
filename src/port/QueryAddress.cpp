// SPDX-License-Identifier: Apache-2.0
#include "QueryAddress.h"

#include "LineBreaks.h"

namespace {

const std::string SOCKET_SCHEME = "socket://";
const std::string USB_SCHEME = "usb://";

QueryAddress fault(const char* why) {
    QueryAddress address;
    address.fault = why;
    return address;
}

// The host of a socket URI: up to its port, path or options, or a bracketed IPv6 literal.
QueryAddress networkAddress(const std::string& uri, std::string::size_type hostStart) {
    std::string host;
    if (hostStart < uri.size() && uri[hostStart] == '[') {
        std::string::size_type close = uri.find(']', hostStart);
        std::string::size_type after = close == std::string::npos ? close : close + 1;
        if (close == std::string::npos ||
            (after < uri.size() && std::string(":/?").find(uri[after]) == std::string::npos)) {
            return fault("its IPv6 address is not closed by \"]\"");
        }
        host = uri.substr(hostStart + 1, close - hostStart - 1);
    } else {
        std::string::size_type end = uri.find_first_of(":/?", hostStart);
        host = uri.substr(hostStart, end == std::string::npos ? end : end - hostStart);
    }
    if (host.empty()) {
        return fault("it names no host");
    }
    QueryAddress address;
    address.kind = QueryAddress::NETWORK;
    address.host = host;
    return address;
}

// A USB URI: maker up to "/", model up to "?", and everything after the first "serial=".
QueryAddress usbAddress(const std::string& uri, std::string::size_type makerStart) {
    std::string::size_type slash = uri.find('/', makerStart);
    std::string::size_type question =
        slash == std::string::npos ? std::string::npos : uri.find('?', slash + 1);
    std::string::size_type serial =
        slash == std::string::npos ? std::string::npos : uri.find("serial=", slash + 1);
    if (slash == std::string::npos || question == std::string::npos ||
        serial == std::string::npos) {
        return fault("it names no model or no serial number");
    }
    QueryAddress address;
    address.kind = QueryAddress::USB;
    address.maker = uri.substr(makerStart, slash - makerStart);
    address.model = uri.substr(slash + 1, question - slash - 1);
    address.serial = uri.substr(serial + 7);
    return address;
}

} // namespace

QueryAddress parseQueryAddress(const std::string& uri) {
    std::string::size_type at = uri.find(SOCKET_SCHEME);
    if (at != std::string::npos) {
        return networkAddress(uri, at + SOCKET_SCHEME.size());
    }
    at = uri.find(USB_SCHEME);
    if (at != std::string::npos) {
        return usbAddress(uri, at + USB_SCHEME.size());
    }
    return fault("its scheme has no query port");
}

std::string uriForMessages(const std::string& uri) {
    std::string text = oneLine(uri);
    // user:password@host: the password stays out of the job's log.
    std::string::size_type authority = text.find("://");
    if (authority != std::string::npos) {
        authority += 3;
        std::string::size_type end = text.find_first_of("/?#", authority);
        std::string::size_type at = text.rfind('@', end == std::string::npos ? end : end - 1);
        if (at != std::string::npos && at >= authority) {
            std::string::size_type colon = text.find(':', authority);
            if (colon != std::string::npos && colon < at) {
                text.replace(colon + 1, at - colon - 1, "****");
            }
        }
    }
    return text;
}
