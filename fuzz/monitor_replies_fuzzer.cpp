// SPDX-License-Identifier: Apache-2.0
// The printer's replies to the status monitor's queries: status and card count, in turn, as the
// monitoring loop asks them, through GetStatusCmd's reply readers.
// No reply text may start a line of standard error, where the monitor writes what it read (and
// the reasons of failed queries) through its one line writer.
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
#include "StderrLine.h"
#include "StderrLines.h"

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
    CapturedStderr captured;
    GetStatusCmd status("fuzz", [&input](const std::string&) {
        return std::unique_ptr<QueryPort>(new ScriptedPort(input));
    });
    const auto failed = [](const std::exception& e) {
        stderrLine("Status Monitor: exiting Failed to get printer info: %s", e.what());
    };
    for (int round = 0; round < 3; ++round) {
        try {
            status.Update();
        } catch (const std::exception& e) {
            failed(e);
        }
        try {
            stderrLine("answer: %d", status.CardCount());
        } catch (const std::exception& e) {
            failed(e);
        }
        stderrLine("answer: %s %s %s %s", status.errorSource().c_str(),
                   status.errorNumber().c_str(), status.errorSeverity().c_str(),
                   status.statusNumber().c_str());
    }
    requireOwnLines(captured.text(),
                    {"Status Monitor: exiting Failed to get printer info: ", "answer: "});
    return 0;
}
