// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "QueryPackets.h"

class PortComm;

// Asks the printer of a queue what is installed (ribbon, film, laminates), its print resolution
// and its status number. Each query goes out up to three times until a reply holds the answer.
class GetSupplyInfo {
public:
    enum eCmd {
        eCmdRibbon = 0,
        eCmdFilm = 6,
        eCmdLaminate = 7,
        eCmdResolution = 15,
        eCmdStatus = 16,
    };

    static constexpr unsigned REPLY_CAPACITY = 1024;
    static constexpr int ATTEMPTS = 3;

    // One exchange with the printer, as PortComm::SendRecvData makes it.
    using PortExchange = std::function<bool(unsigned char* command, unsigned length,
                                            unsigned char* reply, unsigned* replyLength)>;

    // Opens the queue's printer port; a standard exception when the queue's printer cannot be
    // found passes out to the caller.
    explicit GetSupplyInfo(std::string queue);
    // Queries through the given exchange instead of the queue's port; a null exchange stands
    // for a missing port.
    GetSupplyInfo(std::string queue, PortExchange exchange);
    ~GetSupplyInfo();

    GetSupplyInfo(const GetSupplyInfo&) = delete;
    GetSupplyInfo& operator=(const GetSupplyInfo&) = delete;

    // Runs the query of cmd; the laminator ("0" or "1") counts for the laminate query only.
    // 0 with the answer in result, or a failure (-1 or a port error code) with result empty.
    int getInfo(eCmd cmd, const std::string& laminator, std::string& result);

    int getRibbonType(std::string& result);
    int getFilmType(std::string& result);
    int getLaminateType(const std::string& laminator, std::string& result);
    int getPrintResolution(std::string& result);
    int getPrinterStatus(std::string& result);

    static std::string mapRibbonName(long code);
    static std::string mapFilmName(long code);
    static std::string mapResolutionName(long code);
    // By the laminator the settings name ("Solvane" has a code table of its own).
    static std::string mapLaminateName(long code);

private:
    // Reads the answer out of one reply; false when the reply does not hold it.
    using ReplyReader = std::function<bool(std::string_view reply, std::string& result)>;
    enum class OverlongReply { FailsAttempt, EndsQuery };

    int query(unsigned char* packet, const ReplyReader& read, OverlongReply overlong,
              std::string& result);

    std::unique_ptr<PortComm> mPort;
    PortExchange mExchange;
    unsigned char mReply[REPLY_CAPACITY];
    std::string mPrinterName;
};
