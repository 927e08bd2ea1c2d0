// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "LoopbackServer.h"

// A printer's raw print port for tests (what a socket:// device URI names): every connection's
// bytes, up to the peer's end of sending, are one job. Sits on a given loopback address, beside
// the PrinterSimulator that answers that printer's queries.
class StreamSink : public LoopbackServer {
public:
    static constexpr uint16_t PRINT_PORT = 9100;

    explicit StreamSink(const std::string& host, uint16_t port = PRINT_PORT);
    ~StreamSink() override;

    // The jobs whose connection has ended, in order.
    std::vector<std::vector<uint8_t>> jobs() const;
    bool waitForJobs(size_t count,
                     std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

private:
    void serve(int connection, unsigned index) override;

    std::vector<std::vector<uint8_t>> mJobs;
};
