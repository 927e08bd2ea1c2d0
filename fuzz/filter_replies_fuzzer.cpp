// SPDX-License-Identifier: Apache-2.0
// The printer's replies to the filter's queries: ribbon, film, both laminators, resolution and
// status, each asked up to three times, through the reply readers of GetSupplyInfo.
// No reply text may start a line of standard error: neither in what the queries write there nor
// in an answer, which the filter writes on (a "PPD:" line, the monitor's argument).
// Input: the replies and the port's behaviour as ScriptedReplies.h reads them; a reply longer
// than the buffer is reported with its whole length, as an overlong reply.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GetSupplyInfo.h"
#include "ScriptedReplies.h"
#include "StderrLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CapturedStderr captured;
    GetSupplyInfo info(
        "fuzz", [&input](unsigned char*, unsigned, unsigned char* reply, unsigned* replyLength) {
            return scriptedExchange(input, reply, replyLength, true);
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
            captured.text();
            std::fprintf(stderr, "query %d failed with %#x but answered \"%s\"\n", query.cmd,
                         static_cast<unsigned>(code), result.c_str());
            std::abort();
        }
        if (code == 0) {
            std::fprintf(stderr, "answer: %s\n", result.c_str());
        }
    }
    requireOwnLines(captured.text(), {"GetSupplInfo: ", "CRIT: Exception occurred: ", "answer: "});
    return 0;
}
