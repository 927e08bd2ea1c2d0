// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "Rdf.h"

// One card side through the flat API the way the filter sends a page: the resolution settings,
// the page start with the given page-property text (null for none), the magnetic tracks, the two
// masks, colour lines and the lines of every other image type, the page end and the document end.
// Refused calls are a valid outcome and are passed over; a result that is neither 0 nor a driver
// error code aborts, so that the fuzzer reports it.
void runOnePageJob(InternalApiHandle* handle, const char* pageProperties);
