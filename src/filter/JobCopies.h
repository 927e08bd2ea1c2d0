// SPDX-License-Identifier: Apache-2.0
#pragma once

// How many times the spooled stream goes out: the larger of the Copies setting and the NumCopies
// of the last page that printed (only the setting when no page printed). Either value read as a
// signed 32-bit number and below zero counts as 0 (a NumCopies of 4294967295 is a -1 that went
// through an unsigned field); the result is at least 1, so a job is never dropped, and at most
// 9999, the most CUPS itself allows.
unsigned jobCopies(int copiesSetting, unsigned headerCopies, bool pagePrinted);

constexpr unsigned kMostCopies = 9999;
