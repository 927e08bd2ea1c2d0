// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>

// Creates or empties a file that only the job's user may read: it can hold card data (magnetic
// track text, the printer stream). A symbolic link at the path is refused, so the file cannot be
// redirected elsewhere. update true opens it for reading too ("w+"), false for writing only.
// Null with errno set on failure.
FILE* openPrivateFile(const char* path, bool update);
