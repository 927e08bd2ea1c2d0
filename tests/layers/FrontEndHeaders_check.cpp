// SPDX-License-Identifier: Apache-2.0
// What the filter front end reaches: of the core the flat API, its print-line record and the
// error codes; of the port layer the queue's port, its exception and the query packets.
#include "ErrorDefinition.h"
#include "Exception.h"
#include "PortComm.h"
#include "PrintLine.h"
#include "QueryPacket.h"
#include "Rdf.h"

int frontEndSeesTheFlatApi() {
    return static_cast<int>(sizeof(PrintLine));
}
