// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Captures what the code under test writes to standard error, from construction until text() or
// stop(). Unless the test says it expects them (allowErrors()), a "CRIT: " or "ERROR: " line in
// the captured text fails the test when the capture ends, so a critical line in the middle of a
// job does not go unnoticed even where the test does not look at the text.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The test checks the CRIT and ERROR lines itself.
    StderrCapture& allowErrors();
    // Ends the capture (once) and returns everything written since it began.
    std::string text();
    // Ends the capture without looking at the text.
    void stop() { text(); }

private:
    void check() const;

    int mSavedFd = -1;
    int mFileFd = -1;
    bool mErrorsAllowed = false;
    std::string mText;
};
