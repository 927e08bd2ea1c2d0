// SPDX-License-Identifier: Apache-2.0
#pragma once

// The spool copy and the debug and replay files of the filter.

#include <cstddef>
#include <cstdio>

// The spool goes out in blocks of this size; a cancel stops a copy at the next block.
constexpr size_t kSpoolBlockSize = 65536;

// How a copy of the spool ended.
enum class CopyEnd {
    Copied,    // all of it
    Failed,    // a failed read or write (reported)
    Cancelled, // cancelled while it went out: the destination holds a beginning of the spool
};

// Copies the whole of from (rewound first) to the end of to and flushes it. A failed read or
// write is reported as an ERROR line and sets the exit code to 1: the job was not printed.
bool writeToFile(FILE* from, FILE* to);

// As writeToFile, in blocks of kSpoolBlockSize written straight to the descriptor of to (what to
// holds buffered goes first). Once cancelled (when given) says so, before a block or when a
// signal interrupted a write, the copy stops there and the destination keeps what it got. A
// write that fails once the job is cancelled is part of the cancel (CUPS stops the backend
// together with the filters): Cancelled, not reported.
CopyEnd copySpool(FILE* from, FILE* to, bool (*cancelled)());

// Writes the ArgsFile (when set): a header, the time, and the command-line arguments.
void writeArgsFile(const char* path, int argc, char** argv);

// Copies the PrintFromFile file to standard output and reads standard input to its end.
void replayPrintFromFile(const char* path);

// The ArgsFile, then the PrintFromFile replay, which ends the process with the exit code.
void processCmdLineOptions(int argc, char** argv);
