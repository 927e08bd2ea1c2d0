// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// A FILE* that collects everything written to it, for checking the bytes a writer produced.
class MemoryStream {
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    FILE* file() const { return mFile; }
    // Everything written so far.
    std::vector<uint8_t> bytes();

private:
    FILE* mFile;
    char* mBuffer;
    size_t mSize;
};
