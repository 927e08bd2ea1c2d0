// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sstream>
#include <string>

// Replies of a printer that names its supplies, as the simulator sends them.
inline std::string ribbonReply(int code) {
    return "CMD_SUCCESSFUL MEM:0 Ribbon Info:0,0,0," + std::to_string(code) + ";";
}
inline std::string filmReply(int code) {
    return "CMD_SUCCESSFUL Film Info:0,0,0," + std::to_string(code) + ";";
}
inline std::string laminateReply(int code) {
    return "CMD_SUCCESSFUL Lam Info:0,0,0," + std::to_string(code) + ";";
}
inline std::string statusReply(const std::string& status) {
    return "CMD_SUCCESSFUL ERR:0,0,0," + status + ";";
}

// The CUPS status lines among what a step wrote to standard error: those with a level prefix
// and the "PPD:" lines, in order, each with its newline.
inline std::string statusLinesOf(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::string kept;
    while (std::getline(in, line)) {
        for (const char* prefix : {"PPD: ", "CRIT: ", "ERROR: ", "WARNING: ", "INFO: "}) {
            if (line.rfind(prefix, 0) == 0) {
                kept += line + "\n";
                break;
            }
        }
    }
    return kept;
}
