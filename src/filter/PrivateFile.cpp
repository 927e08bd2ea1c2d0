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
    // Nothing is truncated before it is known what the path names, and the opening does not
    // wait: a FIFO that no one reads cannot be opened (ENXIO), where a blocking opening would
    // wait for a reader that may never come, and no cancel could end that wait.
    const int descriptor = ::open(path, access | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        return closeKeepingError(descriptor);
    }
    if (S_ISBLK(info.st_mode)) {
        logPrintCUPS(kLogError, "Refusing to write '%s': it is a block device.", kSourceCardweave,
                     __LINE__, __func__, path);
        errno = EPERM;
        return closeKeepingError(descriptor);
    }
    // Whoever reads another user's FIFO would get what is written, as with their file.
    if ((S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) && info.st_uid != ::geteuid()) {
        logPrintCUPS(kLogError, "Refusing to write '%s': the file belongs to another user.",
                     kSourceCardweave, __LINE__, __func__, path);
        errno = EPERM;
        return closeKeepingError(descriptor);
    }
    if (S_ISREG(info.st_mode)) {
        // The filter's own file, new or left by an earlier job: emptied, and made private
        // whatever mode it had.
        if (::ftruncate(descriptor, 0) != 0 || ::fchmod(descriptor, 0600) != 0) {
            return closeKeepingError(descriptor);
        }
    }
    // Anything else (a device such as /dev/null, the filter's own FIFO) is written as it is; its
    // mode is the machine's, not the job's. Writes wait for a slow reader as before.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return closeKeepingError(descriptor);
    }
    FILE* file = ::fdopen(descriptor, update ? "w+" : "w");
    if (!file) {
        return closeKeepingError(descriptor);
    }
    return file;
}
