// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterSimulator.h"

// What a simulated printer answers to each query packet, for PrinterSimulator::answerQueries.
// A query without an answer gets an empty reply. Answers may change while the printer serves.
class QueryReplies {
public:
    QueryReplies() : mState(std::make_shared<State>()) {}

    void set(const std::vector<uint8_t>& query, const std::string& reply) {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->replies[query] = reply;
    }
    void clear(const std::vector<uint8_t>& query) {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->replies.erase(query);
    }

    PrinterSimulator::QueryAnswerer answerer() const {
        std::shared_ptr<State> state = mState;
        return [state](const std::vector<uint8_t>& query) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto found = state->replies.find(query);
            return SimReply::text(found == state->replies.end() ? std::string() : found->second);
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::vector<uint8_t>, std::string> replies;
    };
    std::shared_ptr<State> mState;
};
