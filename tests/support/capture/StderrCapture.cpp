// SPDX-License-Identifier: Apache-2.0
#include "StderrCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

// Points descriptor 2 at an unlinked temporary file. text() restores the saved descriptor, reads
// the file back, closes it and checks the lines. mSavedFd is set to -1 once the capture ends, so
// later text(), stop() or destructor calls return the stored text without rechecking it.
StderrCapture::StderrCapture() {
    char path[] = "/tmp/stderr-capture-XXXXXX";
    mFileFd = mkstemp(path);
    if (mFileFd < 0) {
        ADD_FAILURE() << "cannot create a file for standard error";
        return;
    }
    // The open descriptor keeps the file alive, and it disappears when closed.
    unlink(path);
    // Flushing first keeps earlier buffered output out of the capture.
    std::fflush(stderr);
    mSavedFd = dup(STDERR_FILENO);
    dup2(mFileFd, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    stop();
}

StderrCapture& StderrCapture::allowErrors() {
    mErrorsAllowed = true;
    return *this;
}

std::string StderrCapture::text() {
    if (mSavedFd < 0) {
        return mText;
    }
    std::fflush(stderr);
    dup2(mSavedFd, STDERR_FILENO);
    close(mSavedFd);
    mSavedFd = -1;
    char buffer[4096];
    off_t offset = 0;
    // pread starts at offset 0, because the writes left the shared file offset at the end.
    for (ssize_t n; (n = pread(mFileFd, buffer, sizeof buffer, offset)) > 0; offset += n) {
        mText.append(buffer, size_t(n));
    }
    close(mFileFd);
    mFileFd = -1;
    check();
    return mText;
}

void StderrCapture::check() const {
    if (mErrorsAllowed) {
        return;
    }
    std::istringstream lines(mText);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CRIT: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) {
            ADD_FAILURE() << "unexpected line on standard error: " << line;
        }
    }
}
