// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstring>
#include <string>

// Outside text (job options, model names, printer replies, status-string files) ends up in the
// lines written to standard error, where CUPS reads control lines: a line break inside it could
// end its line early and start one of its own. So line breaks become blanks.

// A text as it may stand in one line.
inline std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// The same in place, for a message that may keep one trailing newline.
inline void foldLineBreaks(char* text) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        if ((text[i] == '\n' && i + 1 != length) || text[i] == '\r') {
            text[i] = ' ';
        }
    }
}
