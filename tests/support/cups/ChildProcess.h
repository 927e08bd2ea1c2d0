// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program to its end for tests: its standard output and error together in one text,
// with extra environment variables and a time limit after which it is killed.
struct ProgramResult {
    int exitCode = -1; // -1: did not end normally (signal, time limit, not started)
    bool timedOut = false;
    std::string output;
};

ProgramResult runProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {},
                         std::chrono::milliseconds limit = std::chrono::seconds(30),
                         const std::string& standardInput = std::string());

// Starts a program in the background with its standard output and error going to a file.
// Returns its process id, or -1.
int startProgram(const std::vector<std::string>& argv, const std::string& logFile,
                 const std::vector<std::string>& extraEnvironment = {});

// Ends a process started here: SIGTERM, then SIGKILL when it is not gone within the limit.
void stopProgram(int pid, std::chrono::milliseconds limit = std::chrono::seconds(10));
