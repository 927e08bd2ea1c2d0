// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "TemporaryDirectory.h"

// How the job's raster reaches the program. CUPS gives the first filter of a chain the document's
// file as its last argument and an empty standard input; every later filter reads standard input.
enum class RasterIn {
    StandardInput,
    // A file the caller has written, named by the last of the arguments; standard input empty.
    NamedFile,
    // A named pipe the test feeds, named as the last argument; standard input empty. What the
    // test writes waits in the pipe only while the pipe is open: close it early (finish) only
    // once the program has shown it reads.
    NamedPipe,
};

// The built cardweave program run as CUPS runs a filter: argv[0] the queue name, the job's
// arguments after it, raster on standard input (a pipe the test feeds) or through a named pipe,
// standard output and error into files (standard output into outputPath when given, which the
// caller reads), extra environment variables over the test's own. With a piped output, standard
// output is a pipe the test reads with readOutput and may close early.
class FilterProcess {
public:
    struct Result {
        int exitCode = -1; // -1: killed by a signal or the time limit
        int signal = 0;    // the signal that ended the program, 0 when it exited
        std::string output;
        std::string errors;
    };
    enum class PipedOutput { Yes };

    FilterProcess(const std::string& queue, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment,
                  const std::string& outputPath = std::string(),
                  RasterIn in = RasterIn::StandardInput);
    FilterProcess(const std::string& queue, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, PipedOutput);
    ~FilterProcess();
    FilterProcess(const FilterProcess&) = delete;
    FilterProcess& operator=(const FilterProcess&) = delete;

    // Writes to the program's standard input; false once it has stopped reading, or when it
    // has not taken everything within the limit (a program that hangs fails the test, not
    // the test's own write).
    bool write(const std::string& bytes,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
    void closeInput();
    // Waits until the program has taken everything written to it and sleeps waiting for more
    // (or has ended); false after the limit.
    bool waitUntilInputTaken(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Waits until the program sleeps in a system call (such as a write to a piped output the
    // test does not read) or has ended; false after the limit.
    bool waitUntilAsleep(std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Reads up to `count` bytes of a piped output, waiting for the first; "" at its end.
    std::string readOutput(size_t count);
    // Reads a piped output to its end, which comes once every process holding it (the program
    // and any it started) has let go of it; false when it has not come within the limit.
    bool readOutputToEnd(std::string& output,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Closes the reading end of a piped output: the program's next write to it fails.
    void closeOutput();
    // Waits until its standard error holds text; false after the limit.
    bool waitForErrors(const std::string& text,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    void signal(int number) const;
    // What the program (and the programs it started) wrote to standard error so far.
    std::string errors() const;
    // Closes the input (and a piped output), waits for the end (killing the program after the
    // limit) and gives what it wrote.
    Result finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    bool asleep() const;
    void start(std::vector<std::string> argv, const std::vector<std::string>& environment,
               int output, RasterIn in = RasterIn::StandardInput);

    TemporaryDirectory mFolder;
    std::string mOutputPath;
    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1; // the reading end of a piped output
};

// Runs the program to its end on one input (StandardInput or NamedFile).
FilterProcess::Result runFilter(const std::string& queue, const std::vector<std::string>& arguments,
                                const std::string& input,
                                const std::vector<std::string>& environment,
                                RasterIn in = RasterIn::StandardInput);
