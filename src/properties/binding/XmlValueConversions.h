// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

// The XML Schema lexical forms of the values the printer-model document holds. Every failure is
// an altova::StringParseException (text not of the type) or altova::OutOfRangeException (a
// numeral the target cannot hold). Numbers never depend on the process locale.
namespace xmlbind {

bool toBool(const std::string& text);
int toInt(const std::string& text);
unsigned int toUnsigned(const std::string& text);
double toDouble(const std::string& text);
std::vector<unsigned char> toBytes(const std::string& hexText);

} // namespace xmlbind
