// SPDX-License-Identifier: Apache-2.0
#pragma once

// The filter's own log lines: CUPS status lines on standard error until the driver core exists,
// then through the core's logging (which filters them by its level mask).

#include <string>

#include "Rdf.h"

enum : unsigned short {
    kLogCrit = 0x01,
    kLogError = 0x02,
    kLogWarning = 0x04,
    kLogInfo = 0x08,
    kLogDebug = 0x10,
};

// The source names that the filter's log lines carry.
extern const char kSourceCardweave[];     // "src/cardweave"
extern const char kSourcePropertyTable[]; // "src/propertytable"
extern const char kSourceGetSupplyInfo[]; // "src/GetSupplyInfo"

void logPrintCUPS(unsigned short flags, const char* format, const char* file, unsigned line,
                  const char* function, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 6)))
#endif
    ;

// The job log: "printjob.log" in the job's temporary directory (TMPDIR, "/tmp" when unset).
std::string jobLogPath();

// Creates (or empties) the job log and raises the core's log level to all five levels; returns
// the result of RdfEnableLogging.
int startLogging(InternalApiHandle* handle, const char* path);
// Lowers the core's logging and closes the job log.
void stopLogging(InternalApiHandle* handle);
