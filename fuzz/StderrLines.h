// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

// What the code under test writes to standard error while this object lives, held in memory.
// glibc's stderr is a plain variable that is pointed at a memory stream for the time; libFuzzer
// and the sanitizers write to the descriptor itself, so their reports still get out.
class CapturedStderr {
public:
    CapturedStderr() : mSaved(stderr), mMemory(open_memstream(&mText, &mSize)) {
        if (mMemory != nullptr) {
            stderr = mMemory;
        }
    }
    ~CapturedStderr() {
        text();
        std::free(mText);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Ends the capture (once) and gives everything written.
    std::string text() {
        if (mMemory != nullptr) {
            stderr = mSaved;
            std::fclose(mMemory);
            mMemory = nullptr;
        }
        return mText != nullptr ? std::string(mText, mSize) : std::string();
    }

private:
    FILE* mSaved;
    char* mText = nullptr;
    size_t mSize = 0;
    FILE* mMemory;
};

// Aborts unless every line of text (ended by '\n' or '\r') is empty or begins with one of the
// beginnings of the program's own lines: text from outside must never start a line, where CUPS
// would read it as a command.
inline void requireOwnLines(const std::string& text,
                            std::initializer_list<const char*> beginnings) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        bool own = line.empty();
        for (const char* beginning : beginnings) {
            own = own || line.rfind(beginning, 0) == 0;
        }
        if (!own) {
            std::fprintf(stderr, "a line of standard error begins with outside text: \"%s\"\n",
                         line.c_str());
            std::abort();
        }
        start = end + 1;
    }
}
