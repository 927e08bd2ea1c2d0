// SPDX-License-Identifier: Apache-2.0
#include "FrontEndLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FilterGlobals.h"
#include "LineBreaks.h"
#include "PrivateFile.h"

const char kSourceCardweave[] = "src/cardweave";
const char kSourcePropertyTable[] = "src/propertytable";
const char kSourceGetSupplyInfo[] = "src/GetSupplyInfo";

namespace {

FILE* streamLog = nullptr;

// The CUPS prefix of the lowest level bit that is set.
const char* cupsPrefix(unsigned short flags) {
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
    return "";
}

void writeStatusLine(unsigned short flags, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        return;
    }
    std::vector<char> message(static_cast<size_t>(length) + 1);
    std::vsnprintf(message.data(), message.size(), format, args);
    foldLineBreaks(message.data());
    std::fprintf(stderr, "%s%s\n", cupsPrefix(flags), message.data());
    std::fflush(stderr);
}

} // namespace

void logPrintCUPS(unsigned short flags, const char* format, const char* file, unsigned line,
                  const char* function, ...) {
    va_list args;
    va_start(args, function);
    if (ghRDF) {
        RdfVlogPrint(ghRDF, flags, format, file, line, function, args);
    } else {
        writeStatusLine(flags, format, args);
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
    if (streamLog) {
        std::fclose(streamLog);
    }
    streamLog = openPrivateFile(path, true);
    if (!streamLog) {
        std::perror("Warning: Failed to open logging file");
    }
    return RdfEnableLogging(handle, 31, streamLog);
}

void stopLogging(InternalApiHandle* handle) {
    RdfDisableLogging(handle);
    if (streamLog) {
        std::fflush(streamLog);
        std::fclose(streamLog);
        streamLog = nullptr;
    }
}
