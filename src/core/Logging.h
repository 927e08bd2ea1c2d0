// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

// Level flags of a log call; a call may set several.
enum : uint16_t {
    RDF_LOG_CRIT = 0x0001,
    RDF_LOG_ERROR = 0x0002,
    RDF_LOG_WARNING = 0x0004,
    RDF_LOG_INFO = 0x0008,
    RDF_LOG_DEBUG = 0x0010,
    RDF_LOG_PLAIN = 0x0040,
};

// Decorations of the second stream.
enum : uint16_t {
    RDF_LOG_FORMAT_COLOR = 0x01,
    RDF_LOG_FORMAT_LOCATION = 0x08,
    RDF_LOG_FORMAT_FUNCTION = 0x10,
};

extern "C" {

extern uint16_t g_bLogLevel;
extern uint16_t g_bLogFormat;
extern FILE* g_ioLog;

void logPrint(uint16_t flags, const char* format, const char* file, int line, const char* function,
              ...) __attribute__((format(printf, 2, 6)));
void vlogPrint(uint16_t flags, const char* format, const char* file, int line, const char* function,
               va_list args) __attribute__((format(printf, 2, 0)));
void logPrintData(uint16_t flags, const char* title, const void* data, uint32_t size,
                  const char* file, int line, const char* function);

uint16_t logSetLogLevel(uint16_t mask);
uint16_t logSetLogFormat(uint16_t mask);
void logEnableStream(FILE* stream);
void logDisableStream(void);

uint32_t debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
uint32_t debugFlush(void);

uint32_t sysIoSnprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
uint32_t sysIoVsnprintf(char* buffer, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
uint32_t sysStrCat(char* destination, size_t size, const char* source);
}

// Result codes of the formatting helpers.
constexpr uint32_t SYS_IO_NOTHING_WRITTEN = 0x80000001u;
constexpr uint32_t SYS_IO_MISSING_ARGUMENT = 0x80000002u;

// Every log call of the core reports at the critical level, with its own source location.
#define RDF_LOG(format, ...)                                                                       \
    logPrint(RDF_LOG_CRIT, format, __FILE__, __LINE__, __func__, ##__VA_ARGS__)
