// SPDX-License-Identifier: Apache-2.0
#include "GetSupplyInfo.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Exception.h"
#include "FrontEndLog.h"
#include "PortComm.h"
#include "PropertyTable.h"
#include "StderrLine.h"
#include "SupplyCodeTables.h"
#include "SupplyReplies.h"

// Tags each log line with the GetSupplyInfo source name and the caller's line and function;
// ##__VA_ARGS__ lets a bare format string compile.
#define SUPPLY_LOG(flags, format, ...)                                                             \
    logPrintCUPS(flags, format, kSourceGetSupplyInfo, __LINE__, __func__, ##__VA_ARGS__)

namespace {

constexpr int QUERY_FAILED = -1;
// Both programs open their port with this value; the port keeps it for their sake only.
constexpr int PORT_USER = 2;

// A reader of the replies that carry a supply code, naming the code by map.
template <typename Map> auto codedReply(std::string_view marker, Map map) {
    // The lambda keeps a copy of the view, not of the text; the markers passed here are string
    // literals, which outlive it.
    return [marker, map](std::string_view reply, std::string& result) {
        long code = 0;
        if (!readSupplyCode(reply, marker, code)) {
            return false;
        }
        result = map(code);
        return true;
    };
}

} // namespace

GetSupplyInfo::GetSupplyInfo(std::string queue) : mPrinterName(std::move(queue)) {
    stderrText("In GetSupplInfo constructor before new PortComm");
    // The exchange holds a raw pointer to the port, which stays valid while mPort owns it, that
    // is, for this object's lifetime.
    mPort.reset(new PortComm(mPrinterName.c_str(), PORT_USER));
    PortComm* port = mPort.get();
    mExchange = [port](unsigned char* command, unsigned length, unsigned char* reply,
                       unsigned* replyLength) {
        return port->SendRecvData(command, length, reply, replyLength);
    };
    stderrText("In GetSupplInfo constructor");
}

// No port is opened here and mPort stays null; with a null exchange, every query returns -1 at
// once.
GetSupplyInfo::GetSupplyInfo(std::string queue, PortExchange exchange)
    : mExchange(std::move(exchange)), mPrinterName(std::move(queue)) {}

GetSupplyInfo::~GetSupplyInfo() = default;

int GetSupplyInfo::getInfo(eCmd cmd, const std::string& laminator, std::string& result) {
    // Cleared first, so every failure leaves result empty.
    result.clear();
    stderrText("GetSupplInfo: getInfo");
    if (mPrinterName.empty()) {
        SUPPLY_LOG(kLogCrit, "Invalid printer name");
        return QUERY_FAILED;
    }
    // A number outside the enumerators, cast to eCmd, matches no case and falls through to the
    // invalid-command failure.
    switch (cmd) {
    case eCmdRibbon:
        return getRibbonType(result);
    case eCmdFilm:
        return getFilmType(result);
    case eCmdLaminate:
        return getLaminateType(laminator, result);
    case eCmdResolution:
        return getPrintResolution(result);
    case eCmdStatus:
        return getPrinterStatus(result);
    }
    SUPPLY_LOG(kLogCrit, "Invalid command");
    return QUERY_FAILED;
}

int GetSupplyInfo::getRibbonType(std::string& result) {
    if (mExchange) {
        stderrText("GetSupplInfo: getRibbonType");
    }
    // Each query works on a copy of its packet, so the shared template is never changed.
    QueryPacket packet = getRibbonInfo;
    // Only the ribbon query gives up on an overlong reply; the other queries retry it.
    return query(packet.data(), codedReply("Ribbon Info:", mapRibbonName), OverlongReply::EndsQuery,
                 result);
}

int GetSupplyInfo::getFilmType(std::string& result) {
    QueryPacket packet = getFilmInfo;
    return query(packet.data(), codedReply("Film Info:", mapFilmName), OverlongReply::FailsAttempt,
                 result);
}

int GetSupplyInfo::getLaminateType(const std::string& laminator, std::string& result) {
    // Text that is not a number parses as 0 and selects laminator 0; any other number than 0 or 1
    // is refused before anything is sent.
    long number = std::strtol(laminator.c_str(), nullptr, 10);
    if (number != 0 && number != 1) {
        SUPPLY_LOG(kLogCrit, "Invalid laminator number.");
        return QUERY_FAILED;
    }
    QueryPacket packet = getLaminateInfo;
    // Only the copy receives the laminator number, so the next laminate query starts again from
    // the unchanged template.
    packet[LAMINATOR_NUMBER_OFFSET] = static_cast<unsigned char>(number);
    return query(packet.data(), codedReply("Lam Info:", mapLaminateName),
                 OverlongReply::FailsAttempt, result);
}

int GetSupplyInfo::getPrintResolution(std::string& result) {
    QueryPacket packet = getInstalledOptions;
    // Resolution replies are read by their own code reader, not by codedReply with a marker.
    auto read = [](std::string_view reply, std::string& name) {
        long code = 0;
        if (!readResolutionCode(reply, code)) {
            return false;
        }
        name = mapResolutionName(code);
        return true;
    };
    return query(packet.data(), read, OverlongReply::FailsAttempt, result);
}

int GetSupplyInfo::getPrinterStatus(std::string& result) {
    QueryPacket packet = getstatus;
    return query(packet.data(), readStatusText, OverlongReply::FailsAttempt, result);
}

int GetSupplyInfo::query(unsigned char* packet, const ReplyReader& read, OverlongReply overlong,
                         std::string& result) {
    // Without an exchange, the query fails with no attempt and no log line.
    if (!mExchange) {
        return QUERY_FAILED;
    }
    try {
        // An attempt whose exchange fails, whose reply is overlong, or whose reply the reader
        // cannot use moves on to the next; after ATTEMPTS (3) of them the query returns -1.
        for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
            // Every attempt offers the whole buffer, whatever the previous reply left in it.
            unsigned length = REPLY_CAPACITY;
            if (!mExchange(packet, QUERY_PACKET_SIZE, mReply, &length)) {
                continue;
            }
            // A reported length above REPLY_CAPACITY (1024) would reach past mReply, so that reply
            // is never parsed.
            if (length > REPLY_CAPACITY) {
                if (overlong == OverlongReply::EndsQuery) {
                    return QUERY_FAILED;
                }
                continue;
            }
            std::string answer;
            if (read(std::string_view(reinterpret_cast<const char*>(mReply), length), answer)) {
                // result is written only on success, so a failed query leaves it as it was.
                result = answer;
                return 0;
            }
        }
    } catch (const std::exception& e) {
        // A standard exception from the exchange or the reader ends all remaining attempts, and
        // the returned code comes from Exception::getErrorCode, not -1.
        SUPPLY_LOG(kLogCrit, "Exception occurred: %s", e.what());
        return Exception::getErrorCode(e);
    }
    return QUERY_FAILED;
}

std::string GetSupplyInfo::mapRibbonName(long code) {
    return supplyName(ribbonTable, code);
}

std::string GetSupplyInfo::mapFilmName(long code) {
    return supplyName(filmTable, code);
}

std::string GetSupplyInfo::mapResolutionName(long code) {
    return supplyName(resTable, code);
}

std::string GetSupplyInfo::mapLaminateName(long code) {
    // The settings table is read on every call, so it must be filled before laminate codes are
    // named.
    if (comparePropertyValue(eLaminatorDevice, "Solvane")) {
        return supplyName(laminateTableSolvane, code);
    }
    return supplyName(laminateTable, code);
}
