/* SPDX-License-Identifier: Apache-2.0 */
/* Preloaded into the programs that the tests run: every sleep returns at once, so no test waits
   for the pauses a job makes. When RDF_SLEEP_LOG names a file, each request is appended to it
   as its whole seconds on a line of their own, so a test can still see the pauses. When
   RDF_SLEEP_SIGTERM_AT is a number N, the program sends itself SIGTERM in its Nth sleep (counted
   from 1 over every sleep function), so a cancel lands exactly in that pause. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void raiseSigtermWhenAsked(void) {
    static long sleeps = 0;
    const char* at = getenv("RDF_SLEEP_SIGTERM_AT");
    ++sleeps;
    if (at != NULL && at[0] != '\0' && strtol(at, NULL, 10) == sleeps) {
        raise(SIGTERM);
    }
}

static void appendToLog(time_t seconds) {
    const char* path = getenv("RDF_SLEEP_LOG");
    if (path == NULL || path[0] == '\0') {
        return;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)seconds);
    if (length > 0 && write(fd, line, (size_t)length) < 0) {
        /* A lost record only makes a test fail. */
    }
    close(fd);
}

/* Every sleep function comes here once per request: logged, then the signal when asked. */
static void record(time_t seconds) {
    appendToLog(seconds);
    raiseSigtermWhenAsked();
}

int nanosleep(const struct timespec* request, struct timespec* remaining) {
    record(request != NULL ? request->tv_sec : 0);
    if (remaining != NULL) {
        remaining->tv_sec = 0;
        remaining->tv_nsec = 0;
    }
    return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remaining) {
    (void)clock;
    (void)flags;
    return nanosleep(request, remaining);
}

unsigned int sleep(unsigned int seconds) {
    record((time_t)seconds);
    return 0;
}
