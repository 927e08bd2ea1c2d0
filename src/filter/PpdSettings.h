// SPDX-License-Identifier: Apache-2.0
#pragma once

// Filling the settings table from the queue's PPD (the global ppd) and the job options.

// The path of the queue's PPD: $PPD when that file exists, else
// $CUPS_SERVERROOT/ppd/<queue>.ppd (CUPS_SERVERROOT defaults to /etc/cups), else ./<queue>.ppd;
// null when none exists. A queue name that could leave those folders ("/" or "..") is never
// made into a path. The text lives in a process-wide buffer until the next call.
const char* findPPDFile(const char* queue);

// Fills every row, in table order, from the job options in argv[5] (when a row's option is
// allowed), else from the PPD option's default choice, else from the PPD attribute's value.
void initPropertyValues(int argc, char** argv);

// Whether a job option may set the row of keyword to value: always when the PPD declares an
// attribute of that keyword, else only to one of the choices of the PPD option of that keyword.
// Settings that name a file or a program the filter opens or runs, and those that describe the
// queue's printer (ModelName, NickName, Technology, LaminatorDevice), come from the PPD only.
bool verifyCmdLineOption(const char* keyword, const char* value);
