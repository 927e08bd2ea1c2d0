// SPDX-License-Identifier: Apache-2.0
// A printer model's status-string file as the status monitor reads it (StatusStringFile, which
// StatusInfo loads): the file, then the keywords of the status and error numbers a printer
// reports and of numbers no printer should.
// Input: the file's bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StatusStringFile.h"

namespace {

// The file lives in memory and is read through its /proc path, as from a disk.
int gFile = -1;
std::string gPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gFile = memfd_create("status-strings.ini", MFD_CLOEXEC);
    if (gFile < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    gPath = "/proc/self/fd/" + std::to_string(gFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(gFile, 0) != 0 || pwrite(gFile, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("status-string file");
        std::abort();
    }
    StatusStringFile file;
    if (!file.load(gPath)) {
        return 0;
    }
    for (long number = -1; number <= 70; ++number) {
        file.keyword(StatusStringFile::STATUS, number);
        file.keyword(StatusStringFile::ERROR, number);
    }
    for (long number : {255L, 1000L, LONG_MAX, LONG_MIN}) {
        file.keyword(StatusStringFile::STATUS, number);
        file.keyword(StatusStringFile::ERROR, number);
    }
    return 0;
}
