// SPDX-License-Identifier: Apache-2.0
// The printer's replies to the status monitor's queries: status and card count, in turn, as the
// monitoring loop asks them, through GetStatusCmd's reply readers.
// Input: the replies and the port's behaviour as ScriptedReplies.h reads them; the transport keeps
// to the reply capacity, as the port layer does.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "GetStatusCmd.h"
#include "QueryPort.h"
#include "ScriptedReplies.h"

namespace {

class ScriptedPort : public QueryPort {
public:
    explicit ScriptedPort(FuzzedDataProvider& input) : mInput(input) {}

    bool OpenPort() override { return true; }
    bool SendRecvData(unsigned char*, unsigned, unsigned char* reply,
                      unsigned* replyLength) override {
        return scriptedExchange(mInput, reply, replyLength, false);
    }
    void ClosePort() override {}

private:
    FuzzedDataProvider& mInput;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    GetStatusCmd status("fuzz", [&input](const std::string&) {
        return std::unique_ptr<QueryPort>(new ScriptedPort(input));
    });
    for (int round = 0; round < 3; ++round) {
        try {
            status.Update();
        } catch (const std::exception&) {
        }
        try {
            status.CardCount();
        } catch (const std::exception&) {
        }
    }
    return 0;
}
