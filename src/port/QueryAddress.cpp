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
    std::string user; // as written: neither coding decodes it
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
    parts.user = user.data();
    parts.host = host.data();
    parts.resource = resource.data();
    return parts;
}

// Where the authority begins: after the first "//", where libcups finds it too (a scheme holds
// no "/"); npos without one.
std::string::size_type authorityStart(const std::string& uri) {
    const std::string::size_type slashes = uri.find("//");
    return slashes == std::string::npos ? slashes : slashes + 2;
}

// The URI read whole, as the backends read it: user info may hold "#". libcups reads a fragment
// after a path or a query, and after a port it keeps the host (a bad port, which isRead lets
// pass), but straight after a host it reads no host at all: the URI is then read again without
// its fragment, from the first "#" after the user info.
UriParts separateWhole(const std::string& uri, http_uri_coding_t decoding) {
    UriParts parts = separate(uri, decoding);
    if (parts.status == HTTP_URI_STATUS_BAD_HOSTNAME) {
        // libcups copies the user info as written, straight after the "//".
        const std::string::size_type from =
            parts.user.empty() ? 0 : authorityStart(uri) + parts.user.size();
        const std::string::size_type fragment = uri.find('#', from);
        if (fragment != std::string::npos) {
            parts = separate(uri.substr(0, fragment), decoding);
        }
    }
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
// everything after the first "serial=" up to the fragment.
QueryAddress usbAddress(const UriParts& parts) {
    if (!isRead(parts)) {
        return unreadable(parts.status);
    }
    const std::string resource = parts.resource.substr(0, parts.resource.find('#'));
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
    // Read raw first: a USB URI's parts stay as written.
    const UriParts raw = separateWhole(uri, HTTP_URI_CODING_NONE);
    if (raw.scheme == "socket") {
        // The host decoded: escapes, and the "%25" before an IPv6 zone.
        return networkAddress(separateWhole(uri, HTTP_URI_CODING_HOSTNAME));
    }
    if (raw.scheme == "usb") {
        return usbAddress(raw);
    }
    return fault("its scheme has no query port");
}

std::string uriForMessages(const std::string& uri) {
    std::string text = uri;
    const std::string::size_type start = authorityStart(uri);
    if (start != std::string::npos) {
        // libcups' user info runs to the authority's first "@" before any "/"; but a password may
        // hold "@" or "/" (libcups then reads no user info at all), so all up to the last "@"
        // may be user info.
        const std::string::size_type at = uri.rfind('@');
        if (at != std::string::npos && at >= start) {
            text.replace(start, at - start, "****");
        }
    }
    return oneLine(text);
}

std::string hostForMessages(const std::string& uri, const std::string& host) {
    // libcups reads the host straight after its user info, which it copies as written.
    const UriParts raw = separateWhole(uri, HTTP_URI_CODING_NONE);
    const std::string::size_type start = authorityStart(uri);
    const std::string::size_type hostStart =
        start == std::string::npos ? 0 : start + (raw.user.empty() ? 0 : raw.user.size() + 1);
    // Masked with the URI's user info when it lies inside it: a malformed URI's host may be its
    // password.
    const std::string::size_type at = uri.rfind('@');
    const bool masked = start != std::string::npos && at != std::string::npos && at >= hostStart;
    return masked ? "****" : oneLine(host);
}
