// SPDX-License-Identifier: Apache-2.0
#include "SupplyReplies.h"

#include <cctype>
#include <cstdlib>

#include "LineBreaks.h"

namespace {

constexpr std::string_view SUCCESS = "CMD_SUCCESSFUL";
constexpr std::string_view STATUS_MARKER = "ERR:";
constexpr std::string_view RESOLUTION_MARKER = "PR:";
constexpr int FIELDS_BEFORE_ITEM = 3;

bool succeeded(std::string_view reply) {
    return reply.find(SUCCESS) != std::string_view::npos;
}

// The text after the first occurrence of marker.
bool textAfter(std::string_view reply, std::string_view marker, std::string_view& rest) {
    size_t at = reply.find(marker);
    if (at == std::string_view::npos) {
        return false;
    }
    rest = reply.substr(at + marker.size());
    return true;
}

// Drops the fields before the item; a reply with fewer fields has no item.
bool skipFields(std::string_view& text) {
    for (int field = 0; field < FIELDS_BEFORE_ITEM; ++field) {
        size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            return false;
        }
        text.remove_prefix(comma + 1);
    }
    return true;
}

// The item after the marker, fields skipped.
bool itemAfter(std::string_view reply, std::string_view marker, std::string_view& item) {
    return succeeded(reply) && textAfter(reply, marker, item) && skipFields(item);
}

} // namespace

bool readSupplyCode(std::string_view reply, std::string_view marker, long& code) {
    std::string_view item;
    if (!itemAfter(reply, marker, item)) {
        return false;
    }
    // strtol needs a terminated text; the item is copied because the reply is not one.
    std::string text(item);
    code = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool readResolutionCode(std::string_view reply, long& code) {
    if (!succeeded(reply)) {
        return false;
    }
    code = 0;
    std::string_view rest;
    if (textAfter(reply, RESOLUTION_MARKER, rest) && !rest.empty() &&
        std::isdigit(static_cast<unsigned char>(rest.front()))) {
        code = rest.front() - '0';
    }
    return true;
}

bool readStatusText(std::string_view reply, std::string& status) {
    std::string_view item;
    if (!itemAfter(reply, STATUS_MARKER, item)) {
        return false;
    }
    size_t end = item.find(';');
    if (end == std::string_view::npos) {
        return false;
    }
    // The text goes on to the monitor as an argument, which writes it to standard error.
    status = oneLine(std::string(item.substr(0, end)));
    return true;
}
