// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// The device URI of a queue as the local CUPS server reports it (IPP Get-Printer-Attributes);
// empty when the server cannot be reached or does not name one.
std::string queryDeviceUri(const std::string& queue);
