// SPDX-License-Identifier: Apache-2.0
// What the status monitor reaches: the queue's port, its exception, the query packets and the
// error codes.
#include "ErrorDefinition.h"
#include "Exception.h"
#include "PortComm.h"
#include "QueryPacket.h"

int monitorSeesThePort() {
    return static_cast<int>(sizeof(PortComm));
}
