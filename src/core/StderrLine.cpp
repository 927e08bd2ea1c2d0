// SPDX-License-Identifier: Apache-2.0
#include "StderrLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kMarkLength = sizeof kStderrCutMark - 1;

// Ends a text that filled the buffer of `size` bytes (its zero included) and went on with the
// mark, after a whole UTF-8 character; gives the new length.
size_t markCut(char* buffer, size_t size) {
    size_t keep = size - 1 - kMarkLength;
    while (keep > 0 && (static_cast<unsigned char>(buffer[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    std::memcpy(buffer + keep, kStderrCutMark, kMarkLength + 1);
    return keep + kMarkLength;
}

bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Writes the line's text (already at most kStderrLineMax - 1 bytes) with control bytes blanked.
void writeLine(char* line, size_t length, LineEnd end) {
    for (size_t i = 0; i < length; ++i) {
        if (isControl(static_cast<unsigned char>(line[i]))) {
            line[i] = ' ';
        }
    }
    if (end == LineEnd::Newline) {
        line[length++] = '\n';
    }
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(STDERR_FILENO, line + written, length - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        written += static_cast<size_t>(n);
    }
}

} // namespace

void formatMarkingCut(char* buffer, size_t size, const char* format, va_list args) {
    if (size == 0) {
        return;
    }
    const int length = std::vsnprintf(buffer, size, format, args);
    if (length < 0) {
        buffer[0] = '\0';
    } else if (static_cast<size_t>(length) >= size && size > kMarkLength) {
        markCut(buffer, size);
    }
}

void stderrText(const char* text, LineEnd end) {
    char line[kStderrLineMax];
    // Room for the newline: the text proper has at most kStderrLineMax - 1 bytes.
    size_t length = 0;
    while (text[length] != '\0' && length < sizeof line - 1) {
        line[length] = text[length];
        ++length;
    }
    if (text[length] != '\0') {
        line[length] = '\0';
        length = markCut(line, sizeof line);
    }
    writeLine(line, length, end);
}

void vstderrLine(const char* format, va_list args) {
    char line[kStderrLineMax];
    formatMarkingCut(line, sizeof line, format, args);
    writeLine(line, std::strlen(line), LineEnd::Newline);
}

void stderrLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vstderrLine(format, args);
    va_end(args);
}
