// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ScopedCupsServer.h"

// A CUPS server for tests that answers IPP requests over HTTP with a printer's device URI, on a
// loopback address of its own. While it exists the CUPS client library is pointed at it.
class FakeCupsServer : public LoopbackServer {
public:
    // deviceUri empty: the answer names no device.
    explicit FakeCupsServer(std::string deviceUri);
    ~FakeCupsServer() override;

    struct Request {
        int operation = 0;
        std::string printerUri;
        std::string resource; // of the HTTP request line
    };
    std::vector<Request> requests() const;

private:
    void serve(int connection, unsigned index) override;
    bool readHttpRequest(int connection, std::string& head, std::vector<uint8_t>& body);
    void answer(int connection, const std::string& head, const std::vector<uint8_t>& body);

    std::string mDeviceUri;
    std::vector<Request> mRequests;
    std::unique_ptr<ScopedCupsServer> mServer;
};
