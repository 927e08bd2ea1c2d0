// SPDX-License-Identifier: Apache-2.0
#include "JobMasterKey.h"

#ifndef RDF_JOB_MASTER_KEY
#error "RDF_JOB_MASTER_KEY must be set by the build"
#endif

namespace {

const char kKeyText[] = RDF_JOB_MASTER_KEY;
// sizeof counts the literal's terminating NUL, hence the plus one; a key of any other length stops
// the build.
static_assert(sizeof(kKeyText) == kJobMasterKeySize + 1, "the master key must be 32 bytes long");

} // namespace

const unsigned char* defaultJobMasterKey() {
    return reinterpret_cast<const unsigned char*>(kKeyText);
}
