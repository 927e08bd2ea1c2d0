// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

// Text from outside (a printer's reply, a program argument, a CUPS server's answer) that holds
// line breaks followed by CUPS control lines: each would act on the queue if it started a line
// of standard error (a PPD default, a printer attribute, a state reason, the monitor program the
// next job runs).
inline const std::vector<std::string>& injectedControlLines() {
    static const std::vector<std::string> lines = {
        "PPD: DefaultResolution=150dpi", "ATTR: printer-alert-description=injected",
        "STATE: +injected-error", "PPD: CardvigilitorFilename=/tmp/x.sh"};
    return lines;
}

// The line breaks each case of outside text is tried with.
inline const std::vector<std::string>& injectionLineBreaks() {
    static const std::vector<std::string> breaks = {"\n", "\r", "\r\n"};
    return breaks;
}

// What follows a good answer in such a text: every injected line after the line break.
inline std::string injectionTail(const std::string& lineBreak) {
    std::string tail;
    for (const std::string& line : injectedControlLines()) {
        tail += lineBreak + line;
    }
    return tail;
}

// The lines of standard error that begin with injected text; lines end at '\n' or '\r'.
inline std::vector<std::string> injectedLinesIn(const std::string& errors) {
    std::vector<std::string> lines(1);
    for (char c : errors) {
        if (c == '\n' || c == '\r') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const std::string& injected : injectedControlLines()) {
            if (line.compare(0, injected.size(), injected) == 0) {
                found.push_back(line);
            }
        }
    }
    return found;
}
