// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>

#include "QueryPacket.h"
#include "QueryPort.h"

// The status monitor's questions to the printer of one queue: its status (a status number and
// three error numbers, kept as decimal texts) and its card counter. The port is opened for each
// query and closed after it, so that a USB port lock is held for one exchange only and the
// filter can query the same printer in between.
class GetStatusCmd {
public:
    static constexpr unsigned REPLY_CAPACITY = 1024;

    // Sets up the queue's printer port with openPort. When that throws, writes the reason and
    // stays without port (not active).
    GetStatusCmd(const std::string& queue, const QueryPortOpener& openPort);
    ~GetStatusCmd();

    GetStatusCmd(const GetStatusCmd&) = delete;
    GetStatusCmd& operator=(const GetStatusCmd&) = delete;

    bool active() const { return mPort != nullptr; }
    // The port could not be set up and never will be: the queue's device is of no use.
    bool deviceUnservable() const { return mDeviceUnservable; }

    // One status query: 0 when a reply was parsed, -1 when none came (the texts stay). Throws
    // on port errors and malformed replies.
    int Update();
    // One card-counter query: the counter, or 0 when no reply came. Throws on port errors and
    // replies too short to hold the counter.
    int CardCount();
    // Reads the four numbers of a status reply into the texts, one after the other; throws
    // std::runtime_error on a malformed reply, keeping what was read before the fault.
    void parseResponse(const unsigned char* reply, unsigned length);

    std::string statusNumber() const { return mStatusNumber; }
    std::string errorSource() const { return mErrorSource; }
    std::string errorNumber() const { return mErrorNumber; }
    std::string errorSeverity() const { return mErrorSeverity; }

private:
    // Sends query over a port opened for it alone and closes the port again, also when the
    // exchange throws. On entry *replyLength is the capacity of reply, on success the number of
    // reply bytes; false when no reply came.
    bool exchange(const QueryPacket& query, unsigned char* reply, unsigned* replyLength);

    std::unique_ptr<QueryPort> mPort;
    bool mDeviceUnservable = false;
    std::string mStatusNumber;
    std::string mErrorSource;
    std::string mErrorNumber;
    std::string mErrorSeverity;
};
