// SPDX-License-Identifier: Apache-2.0
#include "UnreachableCupsServer.h"

namespace {
constexpr uint16_t SERVER_PORT = 631;
}

// mAddress is declared first, so the refusing address exists before CUPS_SERVER names it.
UnreachableCupsServer::UnreachableCupsServer()
    : mAddress(PrinterSimulator::refusing(SERVER_PORT)),
      mServer(mAddress->host() + ":" + mAddress->portText()) {}
