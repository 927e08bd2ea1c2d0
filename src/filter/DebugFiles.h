// SPDX-License-Identifier: Apache-2.0
#pragma once

// The spool copy and the debug and replay files of the filter.

#include <cstdio>

// Copies the whole of from (rewound first) to the end of to and flushes it. A failed read or
// write is reported as an ERROR line and sets the exit code to 1: the job was not printed.
bool writeToFile(FILE* from, FILE* to);

// Writes the ArgsFile (when set): a header, the time, and the command-line arguments.
void writeArgsFile(const char* path, int argc, char** argv);

// Copies the PrintFromFile file to standard output and reads standard input to its end.
void replayPrintFromFile(const char* path);

// The ArgsFile, then the PrintFromFile replay, which ends the process with the exit code.
void processCmdLineOptions(int argc, char** argv);
