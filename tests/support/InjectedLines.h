// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdio>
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

// Terminal control that a printer or a job may send: escape sequences, bell and backspace.
inline const std::string& injectedControlBytes() {
    static const std::string bytes = "\x1b[2J\a\b\x7f";
    return bytes;
}

// The line breaks each case of outside text is tried with.
inline const std::vector<std::string>& injectionLineBreaks() {
    static const std::vector<std::string> breaks = {"\n", "\r", "\r\n"};
    return breaks;
}

// What follows a good answer in such a text: every injected line after the line break, then
// terminal control.
inline std::string injectionTail(const std::string& lineBreak) {
    std::string tail;
    for (const std::string& line : injectedControlLines()) {
        tail += lineBreak + line;
    }
    return tail + injectedControlBytes();
}

// cupsd reads a filter's standard error through a 2048-byte buffer: a line of 2047 bytes or more
// is taken in pieces of 2047 bytes, and each piece is read as a line of its own.
constexpr size_t kCupsdLinePiece = 2047;

// Standard error as cupsd reads it: its lines (ended by '\n', and here by '\r' too), each in
// pieces of at most kCupsdLinePiece bytes.
inline std::vector<std::string> cupsdLinesOf(const std::string& errors) {
    std::vector<std::string> lines(1);
    for (char c : errors) {
        if (c == '\n' || c == '\r') {
            lines.emplace_back();
        } else {
            if (lines.back().size() == kCupsdLinePiece) {
                lines.emplace_back();
            }
            lines.back() += c;
        }
    }
    return lines;
}

// The lines cupsd would read from standard error that begin with injected text.
inline std::vector<std::string> injectedLinesIn(const std::string& errors) {
    std::vector<std::string> found;
    for (const std::string& line : cupsdLinesOf(errors)) {
        for (const std::string& injected : injectedControlLines()) {
            if (line.compare(0, injected.size(), injected) == 0) {
                found.push_back(line);
            }
        }
    }
    return found;
}

// Outside text of 5,000 bytes for a line whose text before it is `before` bytes long: it begins
// with terminal control, and the last injected control line starts exactly where cupsd would cut
// the line.
inline std::string overlongText(size_t before) {
    const std::string& injected = injectedControlLines().back();
    std::string text = injectedControlBytes();
    text += std::string(kCupsdLinePiece - before - text.size(), 'A') + injected;
    text += injectedControlBytes();
    text += std::string(5000 - text.size(), 'B');
    return text;
}

// What is wrong with standard error as cupsd reads it: lines it would cut (so that their rest
// starts a line the program did not write), lines beginning with injected text, and control
// bytes other than tab and the line ends. Each fault is described with the start of its line.
inline std::vector<std::string> stderrFaultsIn(const std::string& errors) {
    std::vector<std::string> faults;
    std::string line;
    const auto check = [&faults](const std::string& whole) {
        if (whole.size() >= kCupsdLinePiece) {
            faults.push_back("a line of " + std::to_string(whole.size()) +
                             " bytes: " + whole.substr(0, 80));
        }
        for (char c : whole) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02x", byte);
                faults.push_back(std::string("control byte ") + code + " in: " + whole.substr(0, 80));
                break;
            }
        }
    };
    for (char c : errors) {
        if (c == '\n' || c == '\r') {
            check(line);
            line.clear();
        } else {
            line += c;
        }
    }
    check(line);
    for (const std::string& injected : injectedLinesIn(errors)) {
        faults.push_back("an injected line: " + injected.substr(0, 80));
    }
    return faults;
}
