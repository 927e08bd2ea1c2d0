// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/cups.h>

#include <cstdint>
#include <memory>
#include <string>

#include "GetStatusCmd.h"
#include "MonitorSystem.h"
#include "StatusInfo.h"

// The status monitor of one queue: while the queue has jobs it reports the printer's state and
// errors to CUPS as status lines on standard error and stops when the work is done.
class Cardvigil {
public:
    // The printer status that means ready (idle).
    static constexpr long STATUS_READY = 32;
    // The error keyword that means there is no error.
    static constexpr const char* NO_ERROR_KEYWORD = "IDS_ERROR_SUCCESS";

    // Reads the status texts (their exceptions leave the constructor) and sets up the printer
    // port; without a port the object is not active.
    Cardvigil(const std::string& queue, const MonitorSystem& system);
    ~Cardvigil();

    Cardvigil(const Cardvigil&) = delete;
    Cardvigil& operator=(const Cardvigil&) = delete;

    bool active() const { return mStatus != nullptr; }
    // Not active, and never will be: the queue's device is of no use to the port layer.
    bool deviceUnservable() const { return mDeviceUnservable; }

    // The monitoring loop; false when it ended before a CUPS connection existed.
    bool MonitorStatusEx(int initialStatus);
    // Up to tries status queries one second apart: true as soon as the printer is not ready.
    bool printingStarted(int tries);
    // Counts the queue's jobs (IPP Get-Jobs); throws std::runtime_error on an IPP error.
    void getPrintJobData(http_t* connection);
    // Writes the INFO line and, when the error changes, a STATE line; false when the status has
    // no text (then nothing is written).
    bool reportPrinterStatus(const std::string& statusNumber, const std::string& errorNumber);

    int32_t jobsInQueue() const { return mJobsInQueue; }

private:
    bool lastStatusIsReady() const;
    void monitorCycles(http_t* connection, int initialStatus);

    std::string mQueue;
    MonitorSystem mSystem;
    std::unique_ptr<StatusInfo> mInfo;
    std::unique_ptr<GetStatusCmd> mStatus;
    bool mDeviceUnservable = false;
    int32_t mJobsInQueue = 0;
    // The error keyword last announced with a STATE line; empty when none is.
    std::string mAnnouncedKeyword;
};
