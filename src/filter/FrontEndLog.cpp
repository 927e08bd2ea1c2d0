// SPDX-License-Identifier: Apache-2.0
#include "FrontEndLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FilterGlobals.h"
#include "PrivateFile.h"
#include "StderrLine.h"

const char kSourceCardweave[] = "src/cardweave";
const char kSourcePropertyTable[] = "src/propertytable";
const char kSourceGetSupplyInfo[] = "src/GetSupplyInfo";

namespace {

FILE* streamLog = nullptr;

// The CUPS prefix of the lowest level bit that is set.
const char* cupsPrefix(unsigned short flags) {
    // Ordered from most to least severe, so flags with several bits take the most severe prefix;
    // e.g. kLogError|kLogDebug (0x12) gives "ERROR: ".
    static const struct {
        unsigned short flag;
        const char* prefix;
    } prefixes[] = {{kLogCrit, "CRIT: "},
                    {kLogError, "ERROR: "},
                    {kLogWarning, "WARNING: "},
                    {kLogInfo, "INFO: "},
                    {kLogDebug, "DEBUG: "}};
    for (const auto& entry : prefixes) {
        if (flags & entry.flag) {
            return entry.prefix;
        }
    }
    // With no level bit set, the line goes out with no prefix.
    return "";
}

} // namespace

void logPrintCUPS(unsigned short flags, const char* format, const char* file, unsigned line,
                  const char* function, ...) {
    va_list args;
    va_start(args, function);
    // Once the core handle exists, the line goes through its logging with its source file, line
    // and function; before that, only the prefix and the formatted message reach standard error.
    if (ghRDF) {
        RdfVlogPrint(ghRDF, flags, format, file, line, function, args);
    } else {
        vstderrPrefixedLine(cupsPrefix(flags), format, args);
    }
    va_end(args);
}

std::string jobLogPath() {
    const char* directory = std::getenv("TMPDIR");
    if (!directory || !*directory) {
        directory = "/tmp";
    }
    return std::string(directory) + "/printjob.log";
}

int startLogging(InternalApiHandle* handle, const char* path) {
    // A repeated call closes the earlier stream first, so only one job log stream stays open.
    if (streamLog) {
        std::fclose(streamLog);
    }
    streamLog = openPrivateFile(path, true);
    if (!streamLog) {
        stderrLine("Warning: Failed to open logging file: %s", std::strerror(errno));
    }
    // Logging is enabled even when the file could not be opened; 31 is the OR of all five level
    // bits (0x1F).
    return RdfEnableLogging(handle, 31, streamLog);
}

void stopLogging(InternalApiHandle* handle) {
    RdfDisableLogging(handle);
    // The stream is closed only after the core stops logging, so the core does not write to a
    // closed stream; resetting it to null keeps a later startLogging from closing it twice.
    if (streamLog) {
        std::fflush(streamLog);
        std::fclose(streamLog);
        streamLog = nullptr;
    }
}
