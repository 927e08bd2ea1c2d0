// SPDX-License-Identifier: Apache-2.0
#include "QueryPacket.h"

// Built once, during static initialization, from these eight bytes.
const QueryPacket getstatus = makeQueryPacket({1, 0, 0, 4, 1, 1, 0, 0});
