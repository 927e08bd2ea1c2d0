// SPDX-License-Identifier: Apache-2.0
#include "PrivateFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openPrivateFile(const char* path, bool update) {
    const int access = update ? O_RDWR : O_WRONLY;
    const int descriptor = ::open(path, access | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return nullptr;
    }
    // A file that existed before keeps its old mode through open; make it private as well.
    FILE* file = nullptr;
    if (::fchmod(descriptor, 0600) == 0) {
        file = ::fdopen(descriptor, update ? "w+" : "w");
    }
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}
