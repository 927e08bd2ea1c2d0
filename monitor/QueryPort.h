// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class PortComm;

// The port operations of one printer query. The program queries through the queue's PortComm;
// tests put other transports behind the same three calls.
class QueryPort {
public:
    virtual ~QueryPort() = default;

    virtual bool OpenPort() = 0;
    // On entry *replyLength is the capacity of reply, on success the number of reply bytes.
    // False when the printer did not answer.
    virtual bool SendRecvData(unsigned char* command, unsigned length, unsigned char* reply,
                              unsigned* replyLength) = 0;
    virtual void ClosePort() = 0;
};

// Sets up the printer port of a queue.
using QueryPortOpener = std::function<std::unique_ptr<QueryPort>(const std::string& queue)>;

// The queue's device names a printer that the port layer can never reach (no device URI at all,
// a scheme without a query port, a URI it cannot read, a host name that does not resolve), so
// trying again is pointless.
class UnservableDevice : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer port of a CUPS queue (PortComm). Throws what PortComm throws when the queue's
// printer cannot be set up, as UnservableDevice when the queue's device can never be queried.
std::unique_ptr<QueryPort> openQueuePort(const std::string& queue);
