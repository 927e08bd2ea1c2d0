// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writes one line to standard error: the printf-style message, with every line break in it made
// a blank, and a newline. The monitor's lines carry text from outside (its arguments, printer
// replies, the CUPS server's answers, PPD and status-file texts), and CUPS takes any line that
// begins with a keyword such as "PPD:" or "STATE:" as a command: such text must never start a
// line of its own. The format gives no newline.
void stderrLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
