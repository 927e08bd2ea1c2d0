// SPDX-License-Identifier: Apache-2.0
#include "WholeWrite.h"

#include <cerrno>

#include <unistd.h>

// Advances a pointer through the buffer, retrying after EINTR and after partial writes; a write
// that takes zero bytes sets EIO and fails instead of looping. cancelled is polled only while
// bytes remain, so a fully written buffer always reports Written.
WriteEnd writeWhole(int descriptor, const void* bytes, size_t size, bool (*cancelled)()) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, next, size);
        if (written < 0 && errno != EINTR) {
            return WriteEnd::Failed;
        }
        if (written == 0) {
            errno = EIO; // nothing taken and no reason given: it would never end
            return WriteEnd::Failed;
        }
        if (written > 0) {
            next += written;
            size -= static_cast<size_t>(written);
        }
        if (size > 0 && cancelled != nullptr && cancelled()) {
            return WriteEnd::Cancelled;
        }
    }
    return WriteEnd::Written;
}
