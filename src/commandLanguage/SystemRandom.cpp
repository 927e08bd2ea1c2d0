// SPDX-License-Identifier: Apache-2.0
#include "SystemRandom.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

void fillFromSystemRandom(unsigned char* buffer, size_t size) {
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so reads repeat until the buffer is full; size
    // 0 makes no call.
    while (filled < size) {
        ssize_t n = getrandom(buffer + filled, size - filled, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Any failure other than an interrupted call throws, and so does a zero-byte return.
        if (n <= 0) {
            RDF_LOG("Reading the system random source failed: %s", strerror(errno));
            throw RdfException(ERROR_GENERAL);
        }
        filled += static_cast<size_t>(n);
    }
}
