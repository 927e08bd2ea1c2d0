// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ModelFiles.h"
#include "TemporaryDirectory.h"

namespace {

struct ProgramRun {
    int exitStatus = -1;
    int pid = 0;
    std::string out;
    std::string err;
};

// Runs the built program in an empty folder, with nothing but an empty CUPS server root in its
// environment, so that no queue's PPD is found.
ProgramRun runProgram(const std::vector<std::string>& arguments) {
    TemporaryDirectory folder;
    std::string outPath = folder.path() + "/out";
    std::string errPath = folder.path() + "/err";
    std::vector<std::string> words = {"cardvigil"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::string serverRoot = "CUPS_SERVERROOT=" + folder.path();
    char* envp[] = {serverRoot.data(), nullptr};

    ProgramRun run;
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(folder.path().c_str()) != 0 ||
            ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execve(CARDVIGIL_PROGRAM, argv.data(), envp);
        ::_exit(127);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    run.pid = child;
    run.out = readModelFile(outPath);
    run.err = readModelFile(errPath);
    return run;
}

// What the program writes when it monitors a queue whose PPD cannot be found.
std::string unmonitoredLog(const std::vector<std::string>& arguments, int pid) {
    std::string log = "DEBUG: Status Monitor: begin, pid=" + std::to_string(pid) + "\n" +
                      "Status Monitor argv 0: cardvigil\n";
    for (size_t i = 0; i < arguments.size(); ++i) {
        log += "Status Monitor argv " + std::to_string(i + 1) + ": " + arguments[i] + "\n";
    }
    return log + "DEBUG: created Cardvigil\nDEBUG: before MonitorStatus\n" +
           "DEBUG: Status Monitor: finished, pid=" + std::to_string(pid) + "\n";
}

// The syntax line ends with a line break of its own, and puts adds one.
const char* const USAGE = "\n  syntax: cardvigil printer-name [debug]\n\n";

} // namespace

TEST(CardvigilCommandLine, HelpAndVersion) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{}, USAGE, ""},
        {{"--help"}, USAGE, ""},
        {{"--HELP"}, USAGE, ""},
        {{"--Help", "cards"}, USAGE, ""},
        {{"--version"}, "", "1.3.2\n"},
        {{"--VeRsIoN"}, "", "1.3.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no argument" : c.arguments[0]);
        ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(c.out, run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST(CardvigilCommandLine, EveryOtherCommandLineNamesAQueue) {
    const std::vector<std::string> cases[] = {
        {"cards"},
        {"cards", "debug"},
        {"--version", "cards"},
        {"cards", "--version"},
        {"cards", "32", "further", "words"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        ProgramRun run = runProgram(arguments);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(unmonitoredLog(arguments, run.pid), run.err);
    }
}
