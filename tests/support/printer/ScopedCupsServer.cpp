// SPDX-License-Identifier: Apache-2.0
#include "ScopedCupsServer.h"

#include <cups/cups.h>

// The library keeps the server it found first; resetting it makes it read CUPS_SERVER again.
ScopedCupsServer::ScopedCupsServer(const std::string& server)
    : mServer("CUPS_SERVER", server.c_str()) {
    cupsSetServer(nullptr);
}

ScopedCupsServer::~ScopedCupsServer() {
    cupsSetServer(nullptr);
}
