// SPDX-License-Identifier: Apache-2.0
// The printer's replies to the filter's queries: ribbon, film, both laminators, resolution and
// status, each asked up to three times, through the reply readers of GetSupplyInfo.
// Input (FuzzedDataProvider): the replies from the front, each ended by a backslash and one more
// character ("\\" stands for one backslash); from the back, one byte per exchange: 0xFF the port
// fails, 0xFE no reply, anything else the next reply. A reply longer than the buffer is reported
// with its whole length, as an overlong reply.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ErrorDefinition.h"
#include "Exception.h"
#include "GetSupplyInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    GetSupplyInfo info(
        "fuzz", [&input](unsigned char*, unsigned, unsigned char* reply, unsigned* replyLength) {
            const uint8_t action = input.ConsumeIntegral<uint8_t>();
            if (action == 0xFF) {
                throw Exception(ERROR_TCP_SOCKET_RECEIVE);
            }
            if (action == 0xFE) {
                return false;
            }
            const std::string text = input.ConsumeRandomLengthString(*replyLength + 16);
            std::memcpy(reply, text.data(), std::min<size_t>(text.size(), *replyLength));
            *replyLength = static_cast<unsigned>(text.size());
            return true;
        });
    const struct {
        GetSupplyInfo::eCmd cmd;
        const char* laminator;
    } queries[] = {
        {GetSupplyInfo::eCmdRibbon, ""},     {GetSupplyInfo::eCmdFilm, ""},
        {GetSupplyInfo::eCmdLaminate, "0"},  {GetSupplyInfo::eCmdLaminate, "1"},
        {GetSupplyInfo::eCmdResolution, ""}, {GetSupplyInfo::eCmdStatus, ""},
    };
    for (const auto& query : queries) {
        std::string result;
        const int code = info.getInfo(query.cmd, query.laminator, result);
        // A failed query names nothing.
        if (code != 0 && !result.empty()) {
            std::fprintf(stderr, "query %d failed with %#x but answered \"%s\"\n", query.cmd,
                         static_cast<unsigned>(code), result.c_str());
            std::abort();
        }
    }
    return 0;
}
