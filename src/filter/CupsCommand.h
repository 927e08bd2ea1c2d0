// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/file.h>

// Runs a CUPS command file ("application/vnd.cups-command"). "AutoConfigure" (in any letter
// case) asks the printer once for its ribbon, laminates and resolution and announces them to
// CUPS; any other command is reported as invalid.
void cupsCommand(cups_file_t* commands);
