#include "StatusPrinter.h"

#include <algorithm>

namespace {

constexpr uint32_t OP_SEND_COMMAND = 0x220038;
constexpr size_t QUERY_SIZE = 43;
constexpr size_t CARD_COUNT_OFFSET = 54;

// The third and fourth payload words of a query packet tell the question.
uint32_t payloadWord(const std::vector<uint8_t>& packet, unsigned index) {
    size_t at = 9 + 4 * static_cast<size_t>(index);
    uint32_t word = 0;
    for (unsigned b = 0; b < 4; ++b) {
        word |= static_cast<uint32_t>(packet[at + b]) << (8 * b);
    }
    return word;
}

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
    mSimulator.setResponder([this](const ReceivedPacket& packet) { return respond(packet); });
}

void StatusPrinter::setStates(std::vector<State> states) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStates = std::move(states);
    mStatusQueries = 0;
}

void StatusPrinter::setCardCounts(std::vector<CardCount> counts) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCounts = std::move(counts);
    mCardCountQueries = 0;
}

std::string StatusPrinter::statusReply(const State& state) {
    if (!state.reply.empty()) {
        return state.reply;
    }
    return "CMD_SUCCESSFUL MEM:1024 ERR:" + std::to_string(state.errorSource) + "," +
           std::to_string(state.errorNumber) + "," + std::to_string(state.errorSeverity) + "," +
           std::to_string(state.status) + ";";
}

std::vector<uint8_t> StatusPrinter::cardCountReply(const CardCount& count) {
    static const std::string TEXT = "CMD_SUCCESSFUL Card Count:";
    std::vector<uint8_t> reply(std::max(count.length, CARD_COUNT_OFFSET + 4), 0);
    std::copy(TEXT.begin(), TEXT.end(), reply.begin());
    uint32_t value = static_cast<uint32_t>(count.count);
    for (unsigned b = 0; b < 4; ++b) {
        reply[CARD_COUNT_OFFSET + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    reply.resize(count.length);
    return reply;
}

unsigned StatusPrinter::statusQueries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<unsigned>(mStatusQueries);
}

unsigned StatusPrinter::cardCountQueries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<unsigned>(mCardCountQueries);
}

SimReply StatusPrinter::respond(const ReceivedPacket& packet) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (packet.operation() == OP_SEND_COMMAND) {
        std::vector<uint8_t> command = packet.payload();
        mPending = Query::Other;
        if (command.size() == QUERY_SIZE) {
            uint32_t group = payloadWord(command, 2);
            uint32_t item = payloadWord(command, 3);
            if (group == 0 && item == 4) {
                mPending = Query::Status;
            } else if (group == 4 && item == 5) {
                mPending = Query::CardCount;
            }
        }
        return SimReply::frame(0, {});
    }
    Query query = mPending;
    mPending = Query::None;
    return answer(query);
}

SimReply StatusPrinter::answer(Query query) {
    switch (query) {
    case Query::Status: {
        const State& state = entry(mStates, mStatusQueries);
        return state.silent ? SimReply::close() : SimReply::text(statusReply(state));
    }
    case Query::CardCount:
        return SimReply::frame(0, cardCountReply(entry(mCounts, mCardCountQueries)));
    default:
        return SimReply::text("CMD_FAILED");
    }
}
