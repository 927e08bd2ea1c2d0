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

// Copies text into the line from `at` on, within the room a line has for text; a text that does
// not fit ends in the mark. Gives the line's new length.
size_t appendMarkingCut(char* line, size_t at, const char* text) {
    size_t length = at;
    while (*text != '\0' && length < kStderrLineMax - 1) {
        line[length++] = *text++;
    }
    line[length] = '\0';
    return *text != '\0' ? markCut(line, kStderrLineMax) : length;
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
    writeLine(line, appendMarkingCut(line, 0, text), end);
}

void stderrPrefixedText(const char* prefix, const char* text) {
    char line[kStderrLineMax];
    writeLine(line, appendMarkingCut(line, appendMarkingCut(line, 0, prefix), text),
              LineEnd::Newline);
}

void vstderrPrefixedLine(const char* prefix, const char* format, va_list args) {
    char line[kStderrLineMax];
    const size_t at = appendMarkingCut(line, 0, prefix);
    formatMarkingCut(line + at, sizeof line - at, format, args);
    writeLine(line, std::strlen(line), LineEnd::Newline);
}

void vstderrLine(const char* format, va_list args) {
    vstderrPrefixedLine("", format, args);
}

void stderrLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vstderrLine(format, args);
    va_end(args);
}
