// SPDX-License-Identifier: Apache-2.0
#include "GetStatusCmd.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "StderrLine.h"

namespace {

constexpr QueryPacket GET_CARD_COUNT = makeQueryPacket({1, 0, 4, 5, 0, 0, 0, 0});

// The status reply's header may start no later than this, whatever the reply's length.
constexpr unsigned LAST_HEADER_POSITION = 988;
// The card counter: a little-endian 32-bit number at bytes 54 to 57; the reply must be longer.
constexpr unsigned CARD_COUNT_OFFSET = 54;
constexpr unsigned CARD_COUNT_MINIMUM_LENGTH = 59;

// The number at the start of text (leading blanks, optional sign, digits; none reads as 0),
// written back as decimal text.
std::string leadingNumber(const std::string& text) {
    return std::to_string(std::strtol(text.c_str(), nullptr, 10));
}

// What follows the first comma of text; throws with message when there is none.
std::string afterComma(const std::string& text, const char* message) {
    std::string::size_type comma = text.find(',');
    if (comma == std::string::npos) {
        throw std::runtime_error(message);
    }
    return text.substr(comma + 1);
}

} // namespace

GetStatusCmd::GetStatusCmd(const std::string& queue, const QueryPortOpener& openPort) {
    try {
        mPort = openPort(queue);
    } catch (const UnservableDevice& e) {
        // The filter of the same job has reported this device as an error already; here it only
        // says why the monitor stops.
        stderrLine("DEBUG: Exception cardvigil: %s", e.what());
        mDeviceUnservable = true;
    } catch (const std::exception& e) {
        stderrLine("ERROR: Exception cardvigil: %s", e.what());
    }
}

GetStatusCmd::~GetStatusCmd() = default;

int GetStatusCmd::Update() {
    unsigned char reply[REPLY_CAPACITY];
    unsigned replyLength = REPLY_CAPACITY;
    if (!exchange(getstatus, reply, &replyLength)) {
        return -1;
    }
    parseResponse(reply, replyLength);
    return 0;
}

int GetStatusCmd::CardCount() {
    unsigned char reply[REPLY_CAPACITY];
    unsigned replyLength = REPLY_CAPACITY;
    if (!exchange(GET_CARD_COUNT, reply, &replyLength)) {
        return 0;
    }
    if (replyLength < CARD_COUNT_MINIMUM_LENGTH) {
        throw std::runtime_error("ParseCardCount response error - header");
    }
    uint32_t raw = 0;
    for (unsigned b = 0; b < 4; ++b) {
        raw |= static_cast<uint32_t>(reply[CARD_COUNT_OFFSET + b]) << (8 * b);
    }
    return static_cast<int32_t>(raw);
}

bool GetStatusCmd::exchange(const QueryPacket& query, unsigned char* reply, unsigned* replyLength) {
    // The port layer takes the command as writable bytes.
    QueryPacket command = query;
    mPort->OpenPort();
    bool answered = false;
    try {
        answered = mPort->SendRecvData(command.data(), QUERY_PACKET_SIZE, reply, replyLength);
    } catch (...) {
        mPort->ClosePort();
        throw;
    }
    mPort->ClosePort();
    return answered;
}

void GetStatusCmd::parseResponse(const unsigned char* reply, unsigned length) {
    static const char HEADER[] = "MEM:";
    unsigned header = 0;
    bool found = false;
    for (unsigned p = 0; p + 4 < length && p <= LAST_HEADER_POSITION; ++p) {
        if (std::memcmp(reply + p, HEADER, 4) == 0) {
            header = p;
            found = true;
            break;
        }
    }
    if (!found) {
        throw std::runtime_error("Parsing response error - header");
    }
    const char* start = reinterpret_cast<const char*>(reply) + header;
    const void* zero = std::memchr(start, 0, length - header);
    std::string text(start, zero ? static_cast<const char*>(zero) : start + (length - header));

    std::string::size_type marker = text.find("ERR:");
    if (marker == std::string::npos) {
        throw std::runtime_error("Parsing response error - Error source");
    }
    text.erase(0, marker + 4);
    mErrorSource = leadingNumber(text);
    text = afterComma(text, "Parsing response error - Error number");
    mErrorNumber = leadingNumber(text);
    text = afterComma(text, "Parsing response error - Error severity");
    mErrorSeverity = leadingNumber(text);
    text = afterComma(text, "Parsing response error - Printer status");
    mStatusNumber = leadingNumber(text);
}
