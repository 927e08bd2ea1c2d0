// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterSimulator.h"

// The query service of a card printer for the status monitor's tests: status queries are
// answered from a list of states, card-count queries from a list of counts. Each list is taken
// in order, one entry per query, and its last entry stays.
class StatusPrinter {
public:
    // One answer to a status query.
    struct State {
        int errorSource = 0;
        int errorNumber = 0;
        int errorSeverity = 0;
        int status = 32;
        // When not empty: the answer as it stands, in place of the four numbers.
        std::string reply;
        // The printer drops the connection instead of answering.
        bool silent = false;

        static State ready() { return State(); }
        static State printing() { return withStatus(33); }
        static State withStatus(int status, int errorNumber = 0);
        static State raw(std::string reply);
        static State dropsConnection();
    };
    // One answer to a card-count query: the counter in a reply of the given length.
    struct CardCount {
        int32_t count = 0;
        size_t length = 64;
    };

    StatusPrinter();

    void setStates(std::vector<State> states);
    void setCardCounts(std::vector<CardCount> counts);

    // The reply text of a state.
    static std::string statusReply(const State& state);

    unsigned statusQueries() const;
    unsigned cardCountQueries() const;

    PrinterSimulator& simulator() { return mSimulator; }
    // The device URI of a queue that prints to this printer.
    std::string deviceUri() const { return "socket://" + mSimulator.host() + ":9100"; }

private:
    SimReply answer(const std::vector<uint8_t>& query);

    mutable std::mutex mMutex;
    std::vector<State> mStates{State::ready()};
    std::vector<CardCount> mCounts{CardCount{1000, 64}};
    size_t mStatusQueries = 0;
    size_t mCardCountQueries = 0;
    // Last, so that the server stops before the lists go.
    PrinterSimulator mSimulator;
};
