// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>

// Number <-> text conversions with the results of the C library's strtol, strtoul, strtod and
// "%f" on a system with 32-bit long, in the "C" locale whatever locale the process runs in.
//
// The integer parsers skip leading white space, take an optional sign and a run of decimal
// digits; text without digits gives 0. `end`, when given, receives the position after the last
// character read (the start of the text when nothing was read).

// Clamped to the int32 range: "3000000000" gives 2147483647.
int32_t parseInt32(const char* text, const char** end = nullptr);

// A negative number wraps as strtoul does ("-1" gives 4294967295); a magnitude beyond 32 bits
// gives 4294967295.
uint32_t parseUInt32(const char* text, const char** end = nullptr);

double parseDouble(const char* text);

// Six decimals, as printf "%f" in the "C" locale: 2.5 gives "2.500000".
std::string formatDouble(double value);
