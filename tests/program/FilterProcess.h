// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "TemporaryDirectory.h"

// The built cardweave program run as CUPS runs a filter: argv[0] the queue name, the job's
// arguments after it, raster on standard input (a pipe the test feeds), standard output and
// error into files (standard output into outputPath when given, which the caller reads), extra
// environment variables over the test's own.
class FilterProcess {
public:
    struct Result {
        int exitCode = -1; // -1: killed by a signal or the time limit
        std::string output;
        std::string errors;
    };

    FilterProcess(const std::string& queue, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment,
                  const std::string& outputPath = std::string());
    ~FilterProcess();
    FilterProcess(const FilterProcess&) = delete;
    FilterProcess& operator=(const FilterProcess&) = delete;

    // Writes to the program's standard input (false once it has stopped reading).
    bool write(const std::string& bytes);
    void closeInput();
    // Waits until its standard error holds text; false after the limit.
    bool waitForErrors(const std::string& text,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    void signal(int number) const;
    // Closes the input, waits for the end (killing the program after the limit) and gives what
    // it wrote.
    Result finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    TemporaryDirectory mFolder;
    std::string mOutputPath;
    pid_t mPid = -1;
    int mInput = -1;
};

// Runs the program to its end on one input.
FilterProcess::Result runFilter(const std::string& queue, const std::vector<std::string>& arguments,
                                const std::string& input,
                                const std::vector<std::string>& environment);
