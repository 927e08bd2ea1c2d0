// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>

// Opens a debug file that can hold card data (magnetic track text, the printer stream). The
// path is opened without truncating it and without waiting, and then looked at: a regular file
// of the process's effective user (made new with mode 0600, or left by an earlier job) is emptied
// and made private (0600); a regular file or FIFO of any other user and a block device are
// refused untouched, with an ERROR line naming the path; anything else (a character device such
// as /dev/null, the process's own FIFO) is written as it is, its mode left alone. A FIFO that no
// one reads cannot be opened (ENXIO). A symbolic link at the path is refused, so the file cannot
// be redirected elsewhere. Writes to the file wait as usual. update true opens it for reading too
// ("w+"), false for writing only. Null with errno set on failure.
FILE* openPrivateFile(const char* path, bool update);
