// SPDX-License-Identifier: Apache-2.0
#include "StatusPrinter.h"

#include <algorithm>

#include "PrinterQueries.h"
#include "StatusReplies.h"

namespace {

// Returns list[taken] and advances taken, but clamped to the last entry: with three entries,
// queries 0, 1, 2, 3 and 4 get entries 0, 1, 2, 2 and 2, while the counter keeps rising to 5.
template <typename T> const T& entry(const std::vector<T>& list, size_t& taken) {
    return list[std::min(taken++, list.size() - 1)];
}

} // namespace

StatusPrinter::State StatusPrinter::State::withStatus(int status, int errorNumber) {
    State state;
    state.status = status;
    state.errorNumber = errorNumber;
    return state;
}

StatusPrinter::State StatusPrinter::State::raw(std::string reply) {
    State state;
    state.reply = std::move(reply);
    return state;
}

StatusPrinter::State StatusPrinter::State::dropsConnection() {
    State state;
    state.silent = true;
    return state;
}

StatusPrinter::StatusPrinter() {
    // Each fetch's answer is chosen in answer() under mMutex, so tests can change the lists while
    // the simulator serves.
    mSimulator.answerQueries([this](const std::vector<uint8_t>& query) { return answer(query); });
}

void StatusPrinter::setStates(std::vector<State> states) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Replacing a list restarts it: the counter goes back to 0, so the next query takes the new
    // first entry.
    mStates = std::move(states);
    mStatusQueries = 0;
}

void StatusPrinter::setCardCounts(std::vector<CardCount> counts) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCounts = std::move(counts);
    mCardCountQueries = 0;
}

// A non-empty raw reply wins, and the four numbers are then ignored.
std::string StatusPrinter::statusReply(const State& state) {
    return state.reply.empty() ? statusReplyText(state.errorSource, state.errorNumber,
                                                 state.errorSeverity, state.status)
                               : state.reply;
}

unsigned StatusPrinter::statusQueries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<unsigned>(mStatusQueries);
}

unsigned StatusPrinter::cardCountQueries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<unsigned>(mCardCountQueries);
}

SimReply StatusPrinter::answer(const std::vector<uint8_t>& query) {
    static const std::vector<uint8_t> STATUS = statusQuery();
    static const std::vector<uint8_t> CARD_COUNT = cardCountQuery();
    std::lock_guard<std::mutex> lock(mMutex);
    // Queries are compared byte for byte with the packets that statusQuery and cardCountQuery
    // build, and anything else gets the text "CMD_FAILED". A silent state answers with a closed
    // connection instead of text.
    if (query == STATUS) {
        const State& state = entry(mStates, mStatusQueries);
        return state.silent ? SimReply::close() : SimReply::text(statusReply(state));
    }
    if (query == CARD_COUNT) {
        const CardCount& count = entry(mCounts, mCardCountQueries);
        // The card count goes out as a frame with status 0. A length below 58 cuts off some or all
        // of the counter's bytes.
        return SimReply::frame(0, cardCountReply(static_cast<uint32_t>(count.count), count.length));
    }
    return SimReply::text("CMD_FAILED");
}
