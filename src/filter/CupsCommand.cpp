// SPDX-License-Identifier: Apache-2.0
#include "CupsCommand.h"

#include <cstdio>

#include "AsciiCase.h"
#include "PropertyTable.h"
#include "StderrLine.h"
#include "SupplyDetection.h"

namespace {

constexpr int LINE_SIZE = 128;

} // namespace

void cupsCommand(cups_file_t* commands) {
    char line[LINE_SIZE];
    char* value = nullptr;
    int lineNumber = 0;
    // Comment and blank lines are skipped; line holds a line's first word, the command.
    while (cupsFileGetConf(commands, line, sizeof line, &value, &lineNumber) != nullptr) {
        if (equalsIgnoringCase(line, "AutoConfigure")) {
            // One attempt each: a command-file job does not wait for the printer.
            checkRibbonAutoDetect();
            checkLaminateAutoDetect();
            checkPrintResolutionAutoDetect();
        } else {
            stderrLine("ERROR: Invalid printer command \"%s\"!", line);
        }
    }
}
