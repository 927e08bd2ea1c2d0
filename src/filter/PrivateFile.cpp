// SPDX-License-Identifier: Apache-2.0
#include "PrivateFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FrontEndLog.h"

namespace {

// Closes descriptor keeping errno; null for the caller to return.
FILE* closeKeepingError(int descriptor) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return nullptr;
}

} // namespace

FILE* openPrivateFile(const char* path, bool update) {
    const int access = update ? O_RDWR : O_WRONLY;
    // Nothing is truncated before it is known what the path names.
    const int descriptor = ::open(path, access | O_CREAT | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        return closeKeepingError(descriptor);
    }
    if (S_ISREG(info.st_mode)) {
        if (info.st_uid != ::geteuid()) {
            logPrintCUPS(kLogError, "Refusing to write '%s': the file belongs to another user.",
                         kSourceCardweave, __LINE__, __func__, path);
            errno = EPERM;
            return closeKeepingError(descriptor);
        }
        // The filter's own file, new or left by an earlier job: emptied, and made private
        // whatever mode it had.
        if (::ftruncate(descriptor, 0) != 0 || ::fchmod(descriptor, 0600) != 0) {
            return closeKeepingError(descriptor);
        }
    }
    // Anything else (a device such as /dev/null, a pipe) is written as it is; its mode is the
    // machine's, not the job's.
    FILE* file = ::fdopen(descriptor, update ? "w+" : "w");
    if (!file) {
        return closeKeepingError(descriptor);
    }
    return file;
}
