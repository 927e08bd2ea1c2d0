// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

// What the code under test writes to standard error while this object lives, held in memory: the
// descriptor itself is pointed at a memory file for the time, as the driver writes its lines to
// it directly. Run the targets with -close_fd_mask=2 (as scripts/fuzz.sh does): libFuzzer and the
// sanitizers then write their reports to a descriptor of their own, which stays out of this.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        mMemory = memfd_create("captured-stderr", 0);
        mSaved = mMemory >= 0 ? dup(STDERR_FILENO) : -1;
        if (mSaved >= 0) {
            dup2(mMemory, STDERR_FILENO);
        }
    }
    ~CapturedStderr() { text(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Ends the capture (once) and gives everything written.
    std::string text() {
        if (mSaved >= 0) {
            std::fflush(stderr);
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
            mSaved = -1;
            lseek(mMemory, 0, SEEK_SET);
            char buffer[4096];
            for (ssize_t n; (n = read(mMemory, buffer, sizeof buffer)) > 0;) {
                mText.append(buffer, static_cast<size_t>(n));
            }
        }
        if (mMemory >= 0) {
            close(mMemory);
            mMemory = -1;
        }
        return mText;
    }

private:
    int mMemory = -1;
    int mSaved = -1;
    std::string mText;
};

// cupsd reads standard error through a 2048-byte buffer and takes a line of 2047 bytes or more
// as several, each a line of its own.
constexpr size_t kCupsdLinePiece = 2047;

// Aborts unless every line of text (ended by '\n' or '\r') is shorter than cupsd's buffer and is
// empty or begins with one of the beginnings of the program's own lines: text from outside must
// never start a line, where CUPS would read it as a command.
inline void requireOwnLines(const std::string& text,
                            std::initializer_list<const char*> beginnings) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        if (line.size() >= kCupsdLinePiece) {
            std::fprintf(stderr, "a line of standard error is %zu bytes long: \"%.80s\"\n",
                         line.size(), line.c_str());
            std::abort();
        }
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
