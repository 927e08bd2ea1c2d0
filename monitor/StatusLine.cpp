// SPDX-License-Identifier: Apache-2.0
#include "StatusLine.h"

std::string oneLine(std::string text) {
    for (char& c : text) {
        // Each CR and each LF becomes a space on its own, so a CRLF pair leaves two spaces and the
        // length never changes.
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}
