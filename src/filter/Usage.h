// SPDX-License-Identifier: Apache-2.0
#pragma once

// The filter's version and its option help ("--help").

extern const char kCardweaveVersion[]; // "1.3.5.5"
extern const char usage_string[];

// Prints the option help on standard output and exits with 1.
[[noreturn]] void usage();
