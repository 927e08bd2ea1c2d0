// SPDX-License-Identifier: Apache-2.0
#include "FilterProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "ChildWait.h"
#include "FileText.h"
#include "FileWait.h"

extern char** environ;

namespace {

// The test's environment with the given NAME=value entries over it; NAME= alone removes one.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        entries[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& text : extra) {
        const std::string name = text.substr(0, text.find('='));
        if (text.size() == name.size() + 1) {
            entries.erase(name);
        } else {
            entries[name] = text;
        }
    }
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.second);
    }
    return result;
}

// The program's pauses (one second after each copy) take no time; a sanitizer runtime that is
// not first in the library list must not stop the program for it.
std::vector<std::string> withInstantSleep(std::vector<std::string> environment) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan != nullptr ? asan : "";
    options += std::string(options.empty() ? "" : ":") + "verify_asan_link_order=0";
    environment.insert(environment.begin(),
                       {std::string("LD_PRELOAD=") + RDF_INSTANT_SLEEP, "ASAN_OPTIONS=" + options});
    return environment;
}

} // namespace

FilterProcess::FilterProcess(const std::string& queue, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment,
                             const std::string& outputPath, RasterIn in)
    : mOutputPath(outputPath.empty() ? mFolder.file("stdout") : outputPath) {
    std::vector<std::string> argv{queue};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    start(argv, environment, -1, in);
}

FilterProcess::FilterProcess(const std::string& queue, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, PipedOutput) {
    std::vector<std::string> argv{queue};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return;
    }
    // One page of room: the program's writes wait for the test to read.
    ::fcntl(output[0], F_SETPIPE_SZ, 4096);
    mOutput = output[0];
    start(argv, environment, output[1]);
    ::close(output[1]);
}

// Starts the program with `output` (or, when -1, the output file) as its standard output.
void FilterProcess::start(std::vector<std::string> argv,
                          const std::vector<std::string>& environment, int output, RasterIn in) {
    int input[2] = {-1, -1};
    if (in == RasterIn::NamedPipe) {
        const std::string path = mFolder.file("document");
        // Open for reading too, so that opening it waits for nobody and what is written stays in
        // it until the program opens it.
        if (::mkfifo(path.c_str(), 0600) != 0 ||
            (input[1] = ::open(path.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
            return;
        }
        argv.push_back(path);
    } else if (in == RasterIn::StandardInput) {
        // Close-on-exec: a program that another test thread starts meanwhile must not hold this
        // program's input open (the program's own standard input is a copy without the flag).
        if (::pipe2(input, O_CLOEXEC) != 0) {
            return;
        }
    }
    std::vector<char*> argvPointers;
    for (std::string& text : argv) {
        argvPointers.push_back(&text[0]);
    }
    argvPointers.push_back(nullptr);
    std::vector<std::string> env = environmentWith(withInstantSleep(environment));
    std::vector<char*> envPointers;
    for (std::string& text : env) {
        envPointers.push_back(&text[0]);
    }
    envPointers.push_back(nullptr);
    // Spawned, not forked: the test's memory is neither copied nor marked copy-on-write.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input[0] >= 0) {
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, mOutputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, mFolder.file("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (::posix_spawn(&pid, CARDWEAVE_PROGRAM, &actions, nullptr, argvPointers.data(),
                      envPointers.data()) == 0) {
        mPid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (input[0] >= 0) {
        ::close(input[0]);
    }
    mInput = input[1];
    if (mInput >= 0) {
        // Writes wait in poll, so that they can give up at their limit.
        ::fcntl(mInput, F_SETFL, ::fcntl(mInput, F_GETFL) | O_NONBLOCK);
    }
}

FilterProcess::~FilterProcess() {
    if (mPid > 0) {
        finish(std::chrono::seconds(5));
    }
}

bool FilterProcess::write(const std::string& bytes, std::chrono::milliseconds limit) {
    // A program that ends early must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    if (mInput < 0) {
        return bytes.empty(); // no input to write to
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    size_t done = 0;
    while (done < bytes.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{mInput, POLLOUT, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return false;
        }
        const ssize_t n = ::write(mInput, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void FilterProcess::closeInput() {
    if (mInput >= 0) {
        ::close(mInput);
        mInput = -1;
    }
}

// The process state: the field after the parenthesised name; S is a wait in a system call (a
// single-threaded program that has nothing left to read waits only for input). A signal still
// pending means that the program has yet to wake up for it.
bool FilterProcess::asleep() const {
    const std::string folder = "/proc/" + std::to_string(mPid);
    const std::string stat = readFileText(folder + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || stat.size() < name + 3) {
        return true; // ended
    }
    const char state = stat[name + 2];
    const std::string status = readFileText(folder + "/status");
    for (const char* pending : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
        const size_t at = status.find(pending);
        if (at != std::string::npos &&
            status.find_first_not_of('0', at + std::strlen(pending)) != status.find('\n', at + 1)) {
            return false;
        }
    }
    return state == 'S' || state == 'Z';
}

bool FilterProcess::waitUntilInputTaken(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int waiting = 0;
        if ((mInput < 0 || ::ioctl(mInput, FIONREAD, &waiting) == 0) && waiting == 0 && asleep()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool FilterProcess::waitUntilAsleep(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (asleep()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::string FilterProcess::readOutput(size_t count) {
    std::string bytes(count, '\0');
    const ssize_t n = mOutput >= 0 ? ::read(mOutput, &bytes[0], count) : 0;
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

bool FilterProcess::readOutputToEnd(std::string& output, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (mOutput >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready = {mOutput, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        const ssize_t n = ::read(mOutput, buffer, sizeof buffer);
        if (n <= 0) {
            return n == 0;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

void FilterProcess::closeOutput() {
    if (mOutput >= 0) {
        ::close(mOutput);
        mOutput = -1;
    }
}

bool FilterProcess::waitForErrors(const std::string& text, std::chrono::milliseconds limit) const {
    return waitForFileChange(
        mFolder.file("stderr"), [&] { return errors().find(text) != std::string::npos; }, limit);
}

std::string FilterProcess::errors() const {
    return readFileText(mFolder.file("stderr"));
}

void FilterProcess::signal(int number) const {
    ::kill(mPid, number);
}

FilterProcess::Result FilterProcess::finish(std::chrono::milliseconds limit) {
    closeInput();
    closeOutput();
    Result result;
    if (mPid <= 0) {
        return result;
    }
    int status = 0;
    const pid_t ended = waitForChild(mPid, std::chrono::steady_clock::now() + limit, &status);
    if (ended == 0) {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, &status, 0);
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    mPid = -1;
    // An output the caller named (such as /dev/full) is the caller's to read.
    if (mOutputPath == mFolder.file("stdout")) {
        result.output = readFileText(mOutputPath);
    }
    result.errors = readFileText(mFolder.file("stderr"));
    return result;
}

FilterProcess::Result runFilter(const std::string& queue, const std::vector<std::string>& arguments,
                                const std::string& input,
                                const std::vector<std::string>& environment, RasterIn in) {
    if (in == RasterIn::NamedFile) {
        TemporaryDirectory folder;
        std::vector<std::string> withDocument = arguments;
        withDocument.push_back(folder.write("document", input));
        FilterProcess process(queue, withDocument, environment, std::string(), in);
        return process.finish();
    }
    FilterProcess process(queue, arguments, environment);
    process.write(input);
    return process.finish();
}
