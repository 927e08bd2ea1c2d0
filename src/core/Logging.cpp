// SPDX-License-Identifier: Apache-2.0
#include "Logging.h"

#include <cinttypes>
#include <cstring>

#include "LineBreaks.h"
#include "StderrLine.h"

// By default only critical and error messages pass the filter in vlogPrint and logPrintData.
uint16_t g_bLogLevel = RDF_LOG_CRIT | RDF_LOG_ERROR;
// Location and function prefixes are on by default; colour is off.
uint16_t g_bLogFormat = RDF_LOG_FORMAT_LOCATION | RDF_LOG_FORMAT_FUNCTION;
// The logger does not own this stream: logEnableStream and logDisableStream only set or clear the
// pointer. While it is null nothing is written to a stream, but stderr still receives messages.
FILE* g_ioLog = nullptr;

namespace {

// Fixed buffers, so longer text is cut by the formatting helpers. 12 bytes fit the longest level
// word, CRITICAL: plus its terminator.
constexpr size_t kMessageSize = 512;
constexpr size_t kLocationSize = 72;
constexpr size_t kFunctionSize = 127;
constexpr size_t kLevelWordSize = 12;
constexpr size_t kColorSize = 10;

struct LevelStyle {
    uint16_t flag;
    const char* word;
    const char* color;
    const char* prefix;
};

// Searched in this order, and the first entry whose flag is set wins, so a message flagged both
// critical and error is labelled CRITICAL:. Info and debug have no word and no colour. Plain has
// no stderr prefix, so a plain-only message reaches just the stream.
const LevelStyle kLevels[] = {
    {RDF_LOG_CRIT, "CRITICAL: ", "\x1b[31;1m", "CRIT: "},
    {RDF_LOG_ERROR, "ERROR: ", "\x1b[33;1m", "ERROR: "},
    {RDF_LOG_WARNING, "WARNING: ", "\x1b[35m", "WARNING: "},
    {RDF_LOG_INFO, nullptr, nullptr, "INFO: "},
    {RDF_LOG_DEBUG, nullptr, nullptr, "DEBUG: "},
    {RDF_LOG_PLAIN, nullptr, "\x1b[36;1m", nullptr},
};

const char* const kColorReset = "\x1b[0m";

} // namespace

extern "C" {

void logPrint(uint16_t flags, const char* format, const char* file, int line, const char* function,
              ...) {
    va_list args;
    va_start(args, function);
    vlogPrint(flags, format, file, line, function, args);
    va_end(args);
}

void vlogPrint(uint16_t flags, const char* format, const char* file, int line, const char* function,
               va_list args) {
    // Checked before any formatting, so filtered messages cost nothing more.
    if ((flags & g_bLogLevel) == 0) {
        return;
    }
    char message[kMessageSize] = "";
    formatMarkingCut(message, sizeof(message), format, args);
    // One line in the job log too.
    foldLineBreaks(message);

    char location[kLocationSize] = "";
    char functionText[kFunctionSize] = "";
    char levelWord[kLevelWordSize] = "";
    char color[kColorSize] = "";
    char reset[kColorSize] = "";
    // Unset format flags leave their pieces as empty strings, so the single output line below
    // needs no branches.
    if (g_bLogFormat & RDF_LOG_FORMAT_LOCATION) {
        sysIoSnprintf(location, sizeof(location), "%s:%i ", file ? file : "", line);
    }
    if (g_bLogFormat & RDF_LOG_FORMAT_FUNCTION) {
        sysIoSnprintf(functionText, sizeof(functionText), "[%s] ", function ? function : "");
    }
    for (const LevelStyle& level : kLevels) {
        if (level.word && (flags & level.flag)) {
            sysIoSnprintf(levelWord, sizeof(levelWord), "%s", level.word);
            break;
        }
    }
    // With colour on, the reset sequence is written even when no colour matched, for example for
    // info or debug.
    if (g_bLogFormat & RDF_LOG_FORMAT_COLOR) {
        for (const LevelStyle& level : kLevels) {
            if (level.color && (flags & level.flag)) {
                sysIoSnprintf(color, sizeof(color), "%s", level.color);
                break;
            }
        }
        sysIoSnprintf(reset, sizeof(reset), "%s", kColorReset);
    }

    // The stream line depends only on g_ioLog, while the stderr line below is attempted whenever a
    // prefix matches.
    if (g_ioLog) {
        debugPrintf("%s%s%s%s%s%s\n", color, location, functionText, levelWord, message, reset);
        debugFlush();
    }

    // Only the first matching prefix is used, so each message goes to stderr at most once.
    for (const LevelStyle& level : kLevels) {
        if (level.prefix && (flags & level.flag)) {
            stderrPrefixedText(level.prefix, message);
            break;
        }
    }
}

void logPrintData(uint16_t flags, const char* title, const void* data, uint32_t size,
                  const char* file, int line, const char* function) {
    // Filtered here so the dump loop is skipped; logPrint would filter each line anyway.
    if ((flags & g_bLogLevel) == 0) {
        return;
    }
    logPrint(flags, "%s [%u bytes at addr: 0x%08" PRIXPTR "] ", file, line, function,
             title ? title : "", size, reinterpret_cast<uintptr_t>(data));

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    char hex[256] = "";
    char text[20] = "";
    // Rows of 16 bytes. hex starts with the row offset, an extra space splits both columns after
    // the eighth byte, and bytes outside 32..126 show as a dot. hex needs at most 58 characters
    // and text 18, both within their buffers.
    for (uint32_t i = 0; i < size; ++i) {
        uint32_t column = i % 16;
        if (column == 0) {
            sysIoSnprintf(hex, sizeof(hex), "0x%04X: ", i);
            text[0] = '\0';
        }
        if (column == 8) {
            sysStrCat(hex, sizeof(hex), " ");
            sysStrCat(text, sizeof(text), " ");
        }
        char byteHex[4];
        sysIoSnprintf(byteHex, sizeof(byteHex), " %02X", bytes[i]);
        sysStrCat(hex, sizeof(hex), byteHex);
        char byteText[2] = {static_cast<char>(bytes[i] >= 32 && bytes[i] <= 126 ? bytes[i] : '.'),
                            '\0'};
        sysStrCat(text, sizeof(text), byteText);
        if (column == 15) {
            logPrint(flags, "%s      %s", file, line, function, hex, text);
        }
    }
    // A partial last row is padded so its text column lines up with full rows. A row of eight
    // bytes or fewer first gets the middle space it never received, then three spaces per missing
    // byte. Example: 20 bytes print one full row, then 4 bytes followed by 1 + 36 spaces.
    uint32_t remainder = size % 16;
    if (remainder != 0) {
        if (remainder <= 8) {
            sysStrCat(hex, sizeof(hex), " ");
        }
        for (uint32_t i = remainder; i < 16; ++i) {
            sysStrCat(hex, sizeof(hex), "   ");
        }
        logPrint(flags, "%s      %s", file, line, function, hex, text);
    }
}

// Returns the previous mask so that a caller can restore it.
uint16_t logSetLogLevel(uint16_t mask) {
    uint16_t previous = g_bLogLevel;
    g_bLogLevel = mask;
    return previous;
}

uint16_t logSetLogFormat(uint16_t mask) {
    uint16_t previous = g_bLogFormat;
    g_bLogFormat = mask;
    return previous;
}

void logEnableStream(FILE* stream) {
    g_ioLog = stream;
}

void logDisableStream(void) {
    g_ioLog = nullptr;
}

uint32_t debugPrintf(const char* format, ...) {
    // A missing format is an error, but a missing stream counts as success with nothing written.
    if (!format) {
        return SYS_IO_MISSING_ARGUMENT;
    }
    if (!g_ioLog) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    int written = vfprintf(g_ioLog, format, args);
    va_end(args);
    // Writing zero characters and a write error both report SYS_IO_NOTHING_WRITTEN.
    return written > 0 ? 0 : SYS_IO_NOTHING_WRITTEN;
}

uint32_t debugFlush(void) {
    return 0;
}

uint32_t sysIoSnprintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    uint32_t result = sysIoVsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

uint32_t sysIoVsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    if (!buffer || !format) {
        return SYS_IO_MISSING_ARGUMENT;
    }
    // A size of 0 leaves the buffer untouched.
    if (size == 0) {
        return SYS_IO_NOTHING_WRITTEN;
    }
    // vsnprintf always terminates the text within size and cuts longer output, and a cut result
    // still returns 0.
    int produced = vsnprintf(buffer, size, format, args);
    // An empty result or an encoding error leaves the buffer as an empty string.
    if (produced < 1) {
        buffer[0] = '\0';
        return SYS_IO_NOTHING_WRITTEN;
    }
    return 0;
}

uint32_t sysStrCat(char* destination, size_t size, const char* source) {
    if (!destination || !source || size == 0) {
        return 0;
    }
    // A destination without its terminating zero inside the buffer is left alone.
    const void* end = memchr(destination, '\0', size);
    if (!end) {
        return 0;
    }
    size_t used = static_cast<const char*>(end) - destination;
    // used is below size because a terminator was found, so room is never negative, and the source
    // is cut to fit. Example: size 8 holding abc, with source defgh, gives abcdefg.
    size_t room = size - used - 1;
    size_t length = strnlen(source, room);
    memcpy(destination + used, source, length);
    destination[used + length] = '\0';
    // Every path returns 0, whether the text was cut or not.
    return 0;
}
}
