// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// A text as it may stand in one status line: line breaks become spaces, so that a text cannot
// end its line early and start a status line of its own.
std::string oneLine(std::string text);
