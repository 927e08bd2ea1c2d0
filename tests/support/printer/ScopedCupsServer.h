// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "ScopedEnvironment.h"

// Points the CUPS client library at another server ("host:port") while it exists.
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const std::string& server);
    ~ScopedCupsServer();

    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;

private:
    ScopedEnvironment mServer;
};
