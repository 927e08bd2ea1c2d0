// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterSimulator.h"
#include "StreamSink.h"

// A whole card printer for end-to-end runs, on one loopback address of its own: the query
// service (port 5402) answers like a printer with the given supplies and status, and the print
// port (9100) takes the jobs.
class SimulatedCardPrinter {
public:
    struct Supplies {
        int ribbonCode = 7; // YMCKO
        int filmCode = 0;
        int laminateCodes[2] = {0, 0};
        int resolutionCode = 0;
        uint32_t cardCount = 1000;
    };
    // One answer to a status query: the error number and the status number (32: ready).
    struct Status {
        int errorNumber = 0;
        int statusNumber = 32;
    };

    explicit SimulatedCardPrinter(Supplies supplies);
    SimulatedCardPrinter() : SimulatedCardPrinter(Supplies{}) {}

    const std::string& host() const { return mQueries->host(); }
    // socket://host:9100, the device URI of a queue for this printer.
    std::string deviceUri() const;

    // Status queries take the answers in turn; the last one is repeated.
    void setStatusSequence(std::vector<Status> answers);
    unsigned statusQueries() const;
    // Text every status answer carries behind its status number, before the ';' that ends it.
    void setStatusTrailer(std::string trailer);

    PrinterSimulator& queries() { return *mQueries; }
    StreamSink& printPort() { return *mPrintPort; }

    // The reply text of one query packet (43 bytes), empty for a packet the printer does not know.
    std::vector<uint8_t> answer(const std::vector<uint8_t>& query);

private:
    SimReply respond(const ReceivedPacket& packet);

    Supplies mSupplies;
    mutable std::mutex mMutex;
    std::vector<Status> mStatus{Status{}};
    size_t mNextStatus = 0;
    std::string mStatusTrailer;
    unsigned mStatusQueries = 0;
    std::vector<uint8_t> mLastCommand;
    std::vector<std::unique_ptr<PrinterSimulator>> mTaken;
    std::unique_ptr<PrinterSimulator> mQueries;
    std::unique_ptr<StreamSink> mPrintPort;
};
