// SPDX-License-Identifier: Apache-2.0
#include "QueryPort.h"

#include <cstdlib>

#include "CupsDeviceUri.h"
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

// The port layer fails alike when no device URI can be found (the CUPS server or the queue is
// not there yet) and when the URI it found is of no use; only the first can change.
bool queueNamesDevice(const std::string& queue) {
    if (!queryDeviceUri(queue).empty()) {
        return true;
    }
    const char* fromEnvironment = std::getenv("DEVICE_URI");
    return fromEnvironment != nullptr && *fromEnvironment != '\0';
}

} // namespace

std::unique_ptr<QueryPort> openQueuePort(const std::string& queue) {
    try {
        return std::make_unique<QueuePort>(queue);
    } catch (const std::runtime_error& e) {
        if (queueNamesDevice(queue)) {
            throw UnservableDevice(e.what());
        }
        throw;
    }
}
