// SPDX-License-Identifier: Apache-2.0
#include "QueryAddress.h"

#include <cups/http.h>

#include <vector>

#include "LineBreaks.h"

namespace {

// The parts of a URI that a query address is made of.
struct UriParts {
    http_uri_status_t status = HTTP_URI_STATUS_BAD_URI;
    std::string scheme;
    std::string host;
    std::string resource;
};

UriParts separate(const std::string& uri, http_uri_coding_t decoding) {
    // No part is longer than the URI, but for the "/" that an empty resource becomes.
    const int size = static_cast<int>(uri.size()) + 2;
    std::vector<char> scheme(size), user(size), host(size), resource(size);
    int port = 0;
    UriParts parts;
    parts.status = httpSeparateURI(decoding, uri.c_str(), scheme.data(), size, user.data(), size,
                                   host.data(), size, &port, resource.data(), size);
    parts.scheme = scheme.data();
    parts.host = host.data();
    parts.resource = resource.data();
    return parts;
}

QueryAddress fault(const char* why) {
    QueryAddress address;
    address.fault = why;
    return address;
}

// Why libcups could not read the URI of a scheme with a query port.
QueryAddress unreadable(http_uri_status_t status) {
    switch (status) {
    case HTTP_URI_STATUS_BAD_HOSTNAME:
        return fault("its host cannot be read");
    case HTTP_URI_STATUS_BAD_USERNAME:
        return fault("its user info cannot be read");
    case HTTP_URI_STATUS_BAD_RESOURCE:
        return fault("its path cannot be read");
    default:
        return fault("it cannot be read as a URI");
    }
}

// A port that cannot be read does not matter: the printer is queried on its own port, and the
// socket backend prints on its default port then.
bool isRead(const UriParts& parts) {
    return parts.status >= HTTP_URI_STATUS_OK || parts.status == HTTP_URI_STATUS_BAD_PORT;
}

QueryAddress networkAddress(const UriParts& parts) {
    if (!isRead(parts)) {
        return unreadable(parts.status);
    }
    if (parts.host.empty()) {
        return fault("it names no host");
    }
    QueryAddress address;
    address.kind = QueryAddress::NETWORK;
    address.host = parts.host;
    return address;
}

// A USB URI: the maker is the host; the model runs up to "?", and the serial number is
// everything after the first "serial=".
QueryAddress usbAddress(const UriParts& parts) {
    if (!isRead(parts)) {
        return unreadable(parts.status);
    }
    const std::string& resource = parts.resource;
    std::string::size_type question = resource.find('?', 1);
    std::string::size_type serial = resource.find("serial=", 1);
    if (question == std::string::npos || serial == std::string::npos) {
        return fault("it names no model or no serial number");
    }
    QueryAddress address;
    address.kind = QueryAddress::USB;
    address.maker = parts.host;
    address.model = resource.substr(1, question - 1);
    address.serial = resource.substr(serial + 7);
    return address;
}

} // namespace

QueryAddress parseQueryAddress(const std::string& uri) {
    // The fragment is the URI's reader's own business, and libcups does not read it after a
    // host.
    const std::string withoutFragment = uri.substr(0, uri.find('#'));
    // Read raw first: a USB URI's parts stay as written.
    const UriParts raw = separate(withoutFragment, HTTP_URI_CODING_NONE);
    if (raw.scheme == "socket") {
        // The host decoded: escapes, and the "%25" before an IPv6 zone.
        return networkAddress(separate(withoutFragment, HTTP_URI_CODING_HOSTNAME));
    }
    if (raw.scheme == "usb") {
        return usbAddress(raw);
    }
    return fault("its scheme has no query port");
}

std::string uriForMessages(const std::string& uri) {
    std::string text = oneLine(uri);
    std::string::size_type authority = text.find("://");
    if (authority != std::string::npos) {
        authority += 3;
        std::string::size_type end = text.find_first_of("/?#", authority);
        std::string::size_type at = text.rfind('@', end == std::string::npos ? end : end - 1);
        if (at != std::string::npos && at >= authority) {
            text.replace(authority, at - authority, "****");
        }
    }
    return text;
}
