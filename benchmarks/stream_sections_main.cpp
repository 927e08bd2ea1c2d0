// SPDX-License-Identifier: Apache-2.0
// stream-sections: reads a command stream on standard input and writes its section stream in
// clear (the payloads of the data and flush packets, decrypted where the job is encrypted) to
// standard output, so that an encrypted job can be compared byte for byte with a plain one.
#include <cstdio>
#include <iostream>
#include <iterator>

#include "CommandStreamDecoder.h"

int main() {
    std::cin >> std::noskipws;
    const cmdstream::Bytes stream((std::istreambuf_iterator<char>(std::cin)),
                                  std::istreambuf_iterator<char>());
    try {
        const cmdstream::Bytes sections = cmdstream::joinPayloads(cmdstream::decodePackets(stream));
        std::fwrite(sections.data(), 1, sections.size(), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stream-sections: %s\n", e.what());
        return 1;
    }
    return 0;
}
