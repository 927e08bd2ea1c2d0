// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdarg>
#include <cstddef>

// The one writer of the lines that the driver's programs write to standard error. cupsd reads a
// filter's standard error through a 2048-byte buffer, takes a longer line as several, and acts on
// any line that begins with a control word such as "PPD:" or "STATE:". Many lines carry text from
// outside (job options, paths, device URIs, printer replies, CUPS server texts), so every line
// written here:
// - has its line breaks and other control bytes (C0 but tab, and DEL) made blanks;
// - is at most kStderrLineMax bytes with its newline: a longer text is cut and ends in
//   kStderrCutMark;
// - goes out in one write call (the filter and its monitor share standard error), again when a
//   signal interrupts it.

constexpr size_t kStderrLineMax = 1024;
constexpr char kStderrCutMark[] = "[cut]";

enum class LineEnd { Newline, None };

// Writes text as one line. Neither allocates nor takes a lock: safe between fork and exec.
void stderrText(const char* text, LineEnd end = LineEnd::Newline);
// Writes prefix (a CUPS prefix such as "ERROR: ") and text as one line.
void stderrPrefixedText(const char* prefix, const char* text);

// Writes the printf-style message as one line; the format gives no newline.
void stderrLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vstderrLine(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Writes prefix and the printf-style message as one line, the message formatted straight into it.
void vstderrPrefixedLine(const char* prefix, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Formats the printf-style message into buffer (size bytes, its terminating zero included); a
// message that does not fit ends in kStderrCutMark.
void formatMarkingCut(char* buffer, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
