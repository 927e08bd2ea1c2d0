// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/cups.h>

#include <string>

// The local CUPS server as the filter's port layer and the monitor talk to it.

// An HTTP connection to the server the CUPS library is set up for (cupsServer, ippPort,
// cupsEncryption); null when it cannot be reached.
http_t* connectToLocalCups();

// The IPP URI of a queue on that server; empty when it cannot be formed. Every part is coded, so
// the queue name cannot change the URI's structure.
std::string localPrinterUri(const std::string& queue);
