#include "UnreachableCupsServer.h"

#include <cups/cups.h>

#include <string>

namespace {
constexpr uint16_t SERVER_PORT = 631;
}

UnreachableCupsServer::UnreachableCupsServer() : mAddress(PrinterSimulator::refusing(SERVER_PORT)) {
    std::string server = mAddress->host() + ":" + std::to_string(SERVER_PORT);
    mServer = std::make_unique<ScopedEnvironment>("CUPS_SERVER", server.c_str());
    // The library keeps the server it found first; make it read the environment again.
    cupsSetServer(nullptr);
}

UnreachableCupsServer::~UnreachableCupsServer() {
    mServer.reset();
    cupsSetServer(nullptr);
}
