// SPDX-License-Identifier: Apache-2.0
#include "StderrLine.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "LineBreaks.h"

void stderrLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf consumes the va_list it is given, so the measuring pass gets its own copy and args
    // stays usable for the real write.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error writes nothing at all.
    if (length < 0) {
        va_end(args);
        return;
    }
    // One byte more for the NUL that vsnprintf writes; the resize below drops it again.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&line[0], line.size(), format, args);
    va_end(args);
    line.resize(static_cast<size_t>(length));
    line = oneLine(std::move(line));
    line += '\n';
    // One write: the filter writes to the same standard error.
    std::fwrite(line.data(), 1, line.size(), stderr);
}
