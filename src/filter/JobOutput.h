// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>

// How the end of a job went out.
enum class JobOutput {
    Delivered,    // every copy written (or the debug file could not be opened)
    OutputFailed, // a write to the printer's stream failed (reported)
    FileFailed,   // a write to the PrintToFile or TeeToFile file failed (reported)
    Cancelled,    // the job was cancelled before a copy or while one went out
};

// Writes the spool to `out` copies times, with a pause of one second after each copy. Stops at a
// failed write and once `cancelled` (when given) says so: before a copy, or within one at the
// next block (copySpool).
JobOutput sendCopies(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)());

// Writes the spool copies times into the debug file at path (PrintToFile, TeeToFile), without
// pauses. An empty or null path writes nothing; a file that cannot be opened writes nothing
// (openPrivateFile reports only a refused file). FileFailed after a failed write, which is
// reported (copySpool) and stops the copies; Cancelled as sendCopies.
JobOutput writeCopiesToFile(FILE* spool, const char* path, unsigned copies, bool (*cancelled)());

// The end of the job: the spool copies times into the PrintToFile file when the settings name
// one, else to `out`; then into the TeeToFile file as well. A failed write to either file is
// FileFailed, as a failed write to `out` is OutputFailed.
JobOutput deliverJob(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)());

// Cuts the spool at `offset`: what was written from there on is not sent. False when it cannot
// be cut.
bool cutSpool(FILE* spool, long offset);
