// SPDX-License-Identifier: Apache-2.0
#pragma once

// How many times the spooled stream goes out: the largest of the Copies setting, the NumCopies
// of the last page that printed (none when no page printed) and the job's copies from the
// command line where they count (commandLineCopies). The setting and NumCopies are read as
// signed 32-bit numbers, and below zero count as 0 (a NumCopies of 4294967295 is a -1 that went
// through an unsigned field); the result is at least 1, so a job is never dropped, and at most
// 9999, the most CUPS itself allows.
unsigned jobCopies(int copiesSetting, unsigned headerCopies, bool pagePrinted,
                   unsigned commandLineCopies);

// The job's copies on the command line (argv[4]) where they are the only place the job's copies
// are: the document itself is CUPS raster (no filter before this one makes copies of it), or the
// program runs by hand, without a CONTENT_TYPE, on a document named on the command line. After a
// filter that made the raster from another document they are in the pages' NumCopies already,
// and count as 0. Only a whole decimal number above 0 counts; anything else is 0.
unsigned commandLineCopies(const char* copies, const char* contentType, bool documentNamed);

constexpr unsigned kMostCopies = 9999;
