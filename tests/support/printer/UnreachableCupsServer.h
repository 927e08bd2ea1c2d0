// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>

#include "PrinterSimulator.h"
#include "ScopedCupsServer.h"

// Points the CUPS client library at a loopback address of its own where nothing listens, so
// that lookups through the CUPS server fail at once and the device URI comes from DEVICE_URI.
class UnreachableCupsServer {
public:
    UnreachableCupsServer();

private:
    std::unique_ptr<PrinterSimulator> mAddress;
    ScopedCupsServer mServer;
};
