// SPDX-License-Identifier: Apache-2.0
#include "QueryPort.h"

#include "PortComm.h"

namespace {

class QueuePort : public QueryPort {
public:
    explicit QueuePort(const std::string& queue) : mPort(queue.c_str(), 2) {}

    bool OpenPort() override { return mPort.OpenPort(); }
    bool SendRecvData(unsigned char* command, unsigned length, unsigned char* reply,
                      unsigned* replyLength) override {
        return mPort.SendRecvData(command, length, reply, replyLength);
    }
    void ClosePort() override { mPort.ClosePort(); }

private:
    PortComm mPort;
};

} // namespace

std::unique_ptr<QueryPort> openQueuePort(const std::string& queue) {
    // The port layer tells a device that can never serve (no device URI at all, or one without a
    // query port) from one not found yet (a host the resolver cannot answer for now), which may
    // still come; the filter's queries give up on the same devices.
    try {
        return std::make_unique<QueuePort>(queue);
    } catch (const UnqueryableDevice& e) {
        throw UnservableDevice(e.what());
    }
}
