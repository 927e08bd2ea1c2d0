// SPDX-License-Identifier: Apache-2.0
#include "SimulatedCardPrinter.h"

#include <stdexcept>

#include "StatusReplies.h"

namespace {

constexpr uint32_t OP_SEND_COMMAND = 0x220038;
constexpr size_t QUERY_SIZE = 43;
constexpr size_t FIRST_WORD = 9;
constexpr int MOST_ADDRESSES_TRIED = 32;

// Reads the index-th little-endian word of a query packet, whose words start at byte 9: index 2 is
// bytes 17 to 20, and index 5 is bytes 29 to 32, inside the 43 bytes that answer checks for first.
uint32_t queryWord(const std::vector<uint8_t>& query, unsigned index) {
    const size_t at = FIRST_WORD + 4 * index;
    return static_cast<uint32_t>(query[at]) | (static_cast<uint32_t>(query[at + 1]) << 8) |
           (static_cast<uint32_t>(query[at + 2]) << 16) |
           (static_cast<uint32_t>(query[at + 3]) << 24);
}

std::vector<uint8_t> textBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// For marker "Ribbon Info:" and code 7 this gives "CMD_SUCCESSFUL Ribbon Info:0,0,0,7,0", with the
// code as the fourth comma-separated field.
std::string fourthField(const std::string& marker, int code) {
    return "CMD_SUCCESSFUL " + marker + "0,0,0," + std::to_string(code) + ",0";
}

} // namespace

SimulatedCardPrinter::SimulatedCardPrinter(Supplies supplies) : mSupplies(supplies) {
    // The print port must share the query service's address; an address whose print port is
    // held elsewhere is kept taken so that the next simulator moves on.
    for (int attempt = 0; attempt < MOST_ADDRESSES_TRIED; ++attempt) {
        auto queries = std::make_unique<PrinterSimulator>();
        try {
            mPrintPort = std::make_unique<StreamSink>(queries->host());
        } catch (const std::runtime_error&) {
            // The failed simulator is kept alive, so its address stays occupied while the loop
            // goes on; at most 32 addresses are tried.
            mTaken.push_back(std::move(queries));
            continue;
        }
        mQueries = std::move(queries);
        break;
    }
    // The parked simulators are destroyed only after a pair is found or the attempts run out.
    mTaken.clear();
    if (!mQueries) {
        throw std::runtime_error("simulated card printer: no loopback address with both ports");
    }
    // The responder captures this and answers every request that no scripted reply covers.
    mQueries->setResponder([this](const ReceivedPacket& packet) { return respond(packet); });
}

std::string SimulatedCardPrinter::deviceUri() const {
    // No SNMP: the socket backend would spend seconds asking a printer that has no SNMP agent.
    return "socket://" + host() + ":" + std::to_string(StreamSink::PRINT_PORT) + "/?snmp=false";
}

void SimulatedCardPrinter::setStatusSequence(std::vector<Status> answers) {
    std::lock_guard<std::mutex> lock(mMutex);
    // An empty list becomes one default Status (error 0, status 32), so answer can always read
    // mStatus[mNextStatus].
    mStatus = answers.empty() ? std::vector<Status>{Status{}} : std::move(answers);
    mNextStatus = 0;
}

void SimulatedCardPrinter::setStatusTrailer(std::string trailer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStatusTrailer = std::move(trailer);
}

unsigned SimulatedCardPrinter::statusQueries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStatusQueries;
}

SimReply SimulatedCardPrinter::respond(const ReceivedPacket& packet) {
    // A command request only stores its payload and gets an empty frame. The next request of any
    // other operation takes that payload through the swap and gets answer()'s reply. Because the
    // swap leaves mLastCommand empty, a second fetch with no new command gets an empty frame.
    if (packet.operation() == OP_SEND_COMMAND) {
        std::lock_guard<std::mutex> lock(mMutex);
        mLastCommand = packet.payload();
        return SimReply::frame(0, {});
    }
    std::vector<uint8_t> command;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        command.swap(mLastCommand);
    }
    return SimReply::frame(0, answer(command));
}

std::vector<uint8_t> SimulatedCardPrinter::answer(const std::vector<uint8_t>& query) {
    // A packet that is not exactly 43 bytes gets an empty reply, and so does any word combination
    // not matched below.
    if (query.size() != QUERY_SIZE) {
        return {};
    }
    const uint32_t what = queryWord(query, 2);
    const uint32_t detail = queryWord(query, 3);
    const uint32_t selector = queryWord(query, 5);
    // Word 2 picks the query, and words 3 and 5 narrow it. For 7, selector 0 gives the ribbon code
    // and any other selector the film code. For 19 with detail 4, the selector's low bit picks
    // laminate 0 or 1.
    if (what == 7) {
        return textBytes(selector == 0 ? fourthField("Ribbon Info:", mSupplies.ribbonCode)
                                       : fourthField("Film Info:", mSupplies.filmCode));
    }
    if (what == 19 && detail == 4) {
        return textBytes(fourthField("Lam Info:", mSupplies.laminateCodes[selector & 1]));
    }
    if (what == 8) {
        return textBytes("CMD_SUCCESSFUL PR:" + std::to_string(mSupplies.resolutionCode));
    }
    if (what == 0 && detail == 4) {
        Status status;
        std::string trailer;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mStatusQueries;
            // The index stops at the last entry, so a sequence {A, B} answers A, B, B, B, while
            // the query counter rises on every status query.
            status = mStatus[mNextStatus];
            trailer = mStatusTrailer;
            if (mNextStatus + 1 < mStatus.size()) {
                ++mNextStatus;
            }
        }
        std::string text = statusReplyText(0, status.errorNumber, 0, status.statusNumber);
        // The trailer goes in before the ';' that statusReplyText always ends with: trailer ",X"
        // turns "...,32;" into "...,32,X;".
        text.insert(text.size() - 1, trailer);
        return textBytes(text);
    }
    if (what == 4 && detail == 5) {
        return cardCountReply(mSupplies.cardCount);
    }
    return {};
}
