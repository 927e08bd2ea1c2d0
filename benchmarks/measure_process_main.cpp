// SPDX-License-Identifier: Apache-2.0
// measure-process: runs a command and reports, on standard error, its CPU time (user + system,
// in milliseconds, to the microsecond), its minor page faults and its peak memory; the command's
// standard input, output and exit status pass through.
//   measure-process COMMAND [ARGUMENTS...]
// The report line: "measure-process cpu_ms %.3f minor_faults %ld peak_kb %ld".
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure-process COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 1;
    }
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::fprintf(stderr, "measure-process cpu_ms %.3f minor_faults %ld peak_kb %ld\n", cpuMs,
                 usage.ru_minflt, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
