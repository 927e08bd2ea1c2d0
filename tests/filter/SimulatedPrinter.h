// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "PrinterSimulator.h"
#include "QueryReplies.h"
#include "ScopedEnvironment.h"
#include "UnreachableCupsServer.h"

// A network queue whose printer is the simulator: the CUPS server cannot be reached, so the
// queue's device comes from DEVICE_URI, which names the simulator's address.
struct SimulatedPrinter {
    SimulatedPrinter() { printer.answerQueries(replies.answerer()); }

    UnreachableCupsServer cups;
    PrinterSimulator printer;
    QueryReplies replies;
    std::string uri = "socket://" + printer.host() + ":9100";
    ScopedEnvironment deviceUri{"DEVICE_URI", uri.c_str()};
};
