// SPDX-License-Identifier: Apache-2.0
#include "FilterGlobals.h"

InternalApiHandle* ghRDF = nullptr;
int gExitCode = 0;
std::string printerName;
std::string printerStatus;
bool printerUnqueryable = false;
std::map<std::string, std::string> announcedDefaults;
ppd_file_t* ppd = nullptr;
cups_raster_t* ras = nullptr;
// Starts as 0, the descriptor of standard input, which is the input when no document file is
// named.
int fd = 0;
FILE* copiesfile = nullptr;
