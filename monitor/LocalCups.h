// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/cups.h>

#include <string>

#include "LocalCupsServer.h"

// An IPP Get-Jobs request for the queue's not completed jobs: its only attribute is the queue's
// printer URI on the local server, which is also given back.
ipp_t* newGetJobsRequest(const std::string& queue, std::string& printerUri);
