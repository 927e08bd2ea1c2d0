// SPDX-License-Identifier: Apache-2.0
#pragma once

// Case-blind comparison of two texts, both non-null. Only the ASCII letters fold, whatever the
// locale: the texts compared are ASCII keywords, and every other byte compares as it is.
inline bool equalsIgnoringCase(const char* left, const char* right) {
    const auto lower = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    };
    for (;; ++left, ++right) {
        if (lower(*left) != lower(*right)) {
            return false;
        }
        if (*left == '\0') {
            return true;
        }
    }
}
