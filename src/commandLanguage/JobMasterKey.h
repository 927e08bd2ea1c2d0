// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

// Length in bytes of the AES-256 key that encrypts the session-key packets.
constexpr size_t kJobMasterKeySize = 32;

// The master key the printer knows, as chosen when the driver was built (the RDF_JOB_MASTER_KEY
// build setting); kJobMasterKeySize bytes.
const unsigned char* defaultJobMasterKey();
