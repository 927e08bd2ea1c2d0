// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "MonitorSystem.h"

// The status monitor program: command line, construction of the monitor (tried again every two
// seconds while the printer port cannot be set up), the monitoring loop. Returns the exit
// status.
int runCardvigil(int argc, char** argv, const MonitorSystem& system);
