// SPDX-License-Identifier: Apache-2.0
#pragma once

// Process-wide state of the cardweave filter. The front end is a set of plain functions over
// these few globals; one filter process runs one job.

#include <cstdio>
#include <map>
#include <string>

#include <cups/raster.h>

#include "CupsPpd.h"
#include "Rdf.h"

// The driver-core handle: null until the core exists and again after it is shut down. While it
// exists the front end's log lines go through it.
extern InternalApiHandle* ghRDF;
// The process exit status: 0 until something fails.
extern int gExitCode;
// The queue name (argv[0]).
extern std::string printerName;
// The printer's status number read before printing, handed to the status monitor.
extern std::string printerStatus;
// Set once the queue's device URI turned out to name no printer that can be queried: the
// queries of the job then give up at once.
extern bool printerUnqueryable;
// The last value announced to CUPS for each PPD option ("PPD: Default<option>=<value>"), by
// option: detection that runs again announces only what has changed.
extern std::map<std::string, std::string> announcedDefaults;
// The queue's PPD: open only while the settings table is filled.
extern ppd_file_t* ppd;
// The job's raster input and its descriptor: the document file named on the command line,
// else standard input.
extern cups_raster_t* ras;
extern int fd;
// The spool file that receives the whole printer stream during the job.
extern FILE* copiesfile;
