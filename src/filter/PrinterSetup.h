// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <functional>

#include "Rdf.h"

// Everything before the first page: loads the printer model, creates the driver core (ghRDF),
// starts the job log, detects the installed supplies (asking again every 5 seconds until the
// printer names them), reads the printer's status for the status monitor, hands the settings to
// the core and starts the document on the spool file. A failure sets gExitCode to 1. Without a
// core (a model file that cannot be read or parsed, or that holds no model of the queue's name)
// the rest is skipped and it returns false, its last ERROR line naming the file and why: the job
// cannot print, and no page is to be blamed for it.
bool initPrinter(FILE* spool);

// Where the settings go: 0 when the receiver took the value, an error code otherwise.
using SettingReceiver =
    std::function<int(const char* category, const char* property, const char* value)>;

// Hands every setting that the core knows and that holds a value to the receiver, in table
// order. A refused setting sets gExitCode to 1; the others still go.
void passSettings(const SettingReceiver& receiver);

// passSettings into the core behind handle.
void sendPrinterProperties(InternalApiHandle* handle);
