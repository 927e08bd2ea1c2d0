// SPDX-License-Identifier: Apache-2.0
#include "Cardvigil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "LocalCups.h"
#include "StderrLine.h"

namespace {

// The start wait makes up to 10 status reads; the end-of-queue check makes only 2.
constexpr int START_TRIES = 10;
constexpr int END_TRIES = 2;
constexpr unsigned CYCLE_SECONDS = 1;

// Base-10 parse; text with no leading digits, including an empty string, gives 0.
long numberOf(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

// If building the status command throws, the error is logged and mStatus stays null.
// mDeviceUnservable is taken whether or not the command is active, but mStatus is kept only when
// active() is true.
Cardvigil::Cardvigil(const std::string& queue, const MonitorSystem& system)
    : mQueue(queue), mSystem(system) {
    mInfo = std::make_unique<StatusInfo>(queue);
    try {
        auto status = std::make_unique<GetStatusCmd>(queue, mSystem.openPort);
        mDeviceUnservable = status->deviceUnservable();
        if (status->active()) {
            mStatus = std::move(status);
        }
    } catch (const std::exception& e) {
        stderrLine("ERROR: Exception cardvigil: %s", e.what());
    }
}

Cardvigil::~Cardvigil() {
    mInfo.reset();
    mStatus.reset();
}

bool Cardvigil::lastStatusIsReady() const {
    return numberOf(mStatus->statusNumber()) == STATUS_READY;
}

// Returns true on the first reading that is not ready, so a print in progress and an error both
// count as started. It sleeps a second only after a ready reading, so `tries` ready readings take
// about `tries` seconds. Exceptions from Update reach the caller.
bool Cardvigil::printingStarted(int tries) {
    for (int i = 0; i < tries; ++i) {
        mStatus->Update();
        if (!lastStatusIsReady()) {
            return true;
        }
        mSystem.sleep(1);
    }
    return false;
}

// Returns false when the start wait throws or local CUPS cannot be reached, and true once the
// cycles end for any reason. Not seeing the start is only logged; monitoring still goes on.
bool Cardvigil::MonitorStatusEx(int initialStatus) {
    if (initialStatus == STATUS_READY) {
        stderrText("Status Monitor: First job in queue wait for print job to start");
        try {
            if (printingStarted(START_TRIES)) {
                stderrText("Status Monitor: Print job started");
            } else {
                stderrText("Status Monitor: failed to detect start of print job");
            }
        } catch (const std::exception& e) {
            stderrLine("Status Monitor: exiting Failed to update on start of print job: %s",
                       e.what());
            return false;
        }
    }
    http_t* connection = connectToLocalCups();
    if (connection == nullptr) {
        return false;
    }
    monitorCycles(connection, initialStatus);
    httpClose(connection);
    return true;
}

void Cardvigil::monitorCycles(http_t* connection, int initialStatus) {
    // The count of ejected cards is measured from the first count the printer gave.
    std::optional<int64_t> firstCardCount;
    try {
        int count = mStatus->CardCount();
        // A count of 0 is taken as no count, and the baseline is then taken on a later even cycle.
        if (count == 0) {
            stderrText("Status Monitor: failed to get card count");
        } else {
            firstCardCount = count;
        }
    } catch (const std::exception& e) {
        stderrLine("Status Monitor: exiting (failed to get card count) %s", e.what());
        return;
    }

    // Every cycle refreshes the job count. Odd cycles read and report the printer status. Even
    // cycles decide whether to exit, judging by the status read on the last odd cycle. With more
    // than one job, the exit comes on the first job of a batch, on more cards than the baseline,
    // or on ready. With one job or none, it comes on ready when no start is seen within two reads.
    for (unsigned cycle = 0;; ++cycle) {
        try {
            getPrintJobData(connection);
        } catch (const std::exception& e) {
            stderrLine("Status Monitor: exiting (failed get print job data) %s", e.what());
            return;
        }
        try {
            if (cycle % 2 == 1) {
                mStatus->Update();
                reportPrinterStatus(mStatus->statusNumber(), mStatus->errorNumber());
            } else if (mJobsInQueue > 1) {
                if (initialStatus == STATUS_READY) {
                    stderrText("Status Monitor: exiting (first job in a batch)");
                    return;
                }
                int count = mStatus->CardCount();
                if (!firstCardCount) {
                    if (count != 0) {
                        firstCardCount = count;
                    }
                } else if (count != 0 && static_cast<int64_t>(count) - *firstCardCount > 0) {
                    stderrText("Status Monitor: exiting (printer ejected card)");
                    return;
                }
                if (lastStatusIsReady()) {
                    stderrText("Status Monitor: exiting (printer status ready)");
                    return;
                }
            } else if (lastStatusIsReady() && !printingStarted(END_TRIES)) {
                stderrText("Status Monitor: exiting (no active jobs)");
                return;
            }
        } catch (const std::exception& e) {
            stderrLine("Status Monitor: exiting Failed to get printer info: %s", e.what());
            return;
        }
        mSystem.sleep(CYCLE_SECONDS);
    }
}

void Cardvigil::getPrintJobData(http_t* connection) {
    std::string printerUri;
    ipp_t* request = newGetJobsRequest(mQueue, printerUri);
    stderrText("DEBUG: before httpAssenbleURIf");
    stderrLine("DEBUG: before cupsDoRequest, request=Get-Jobs %s", printerUri.c_str());
    // cupsDoRequest takes ownership of the request and frees it, so it is not deleted here.
    ipp_t* response = cupsDoRequest(connection, request, "/");
    if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST) {
        if (response != nullptr) {
            ippDelete(response);
        }
        throw std::runtime_error(cupsLastErrorString());
    }
    stderrText("DEBUG: post cupsDoRequest, jobsInQueue=0");
    // A null response with no error status means no jobs are queued.
    if (response == nullptr) {
        mJobsInQueue = 0;
        return;
    }
    int32_t jobs = 0;
    // The job count is the number of integer job-id attributes in the response, one per listed
    // job.
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (ippGetValueTag(attribute) == IPP_TAG_INTEGER && name != nullptr &&
            std::strcmp(name, "job-id") == 0) {
            ++jobs;
        }
    }
    mJobsInQueue = jobs;
    stderrLine("DEBUG: before ippDelete, jobsInQueue=%d", mJobsInQueue);
    ippDelete(response);
}

bool Cardvigil::reportPrinterStatus(const std::string& statusNumber,
                                    const std::string& errorNumber) {
    std::string statusText = mInfo->getStatusStringFromPPD(numberOf(statusNumber));
    // A status number with no string writes nothing and returns false.
    if (statusText.empty()) {
        return false;
    }
    long error = numberOf(errorNumber);
    std::string errorText = mInfo->getErrorStringFromPPD(error);
    std::string errorKeyword = mInfo->getErrorCode(error);
    // The error text is appended only for a real error keyword. For example, "Ready" with error
    // text "Ribbon out" becomes "Ready - Ribbon out".
    if (errorKeyword != NO_ERROR_KEYWORD && !errorText.empty()) {
        statusText += " - " + errorText;
    }
    stderrLine("INFO: %s", statusText.c_str());

    if (errorKeyword == NO_ERROR_KEYWORD) {
        if (!mAnnouncedKeyword.empty()) {
            stderrLine("STATE: -%s", mAnnouncedKeyword.c_str());
            mAnnouncedKeyword.clear();
        }
    } else if (!errorKeyword.empty() && errorKeyword != mAnnouncedKeyword) {
        // An error number the file does not know names no keyword: the announced one stays
        // until the printer reports success.
        stderrLine("STATE: %s", errorKeyword.c_str());
        mAnnouncedKeyword = errorKeyword;
    }
    return true;
}
