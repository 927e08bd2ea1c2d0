// SPDX-License-Identifier: Apache-2.0
// What the filter front end reaches of the core: the flat API, its print-line record and the
// error codes.
#include "ErrorDefinition.h"
#include "PrintLine.h"
#include "Rdf.h"

int frontEndSeesTheFlatApi() {
    return static_cast<int>(sizeof(PrintLine));
}
