// SPDX-License-Identifier: Apache-2.0
#include "FilterJob.h"

// Cancel is checked first, so a cancelled job neither writes nor marks itself failed; any nonzero
// result from the sink counts as a refusal.
bool sendPrintLine(FilterJob& job, PrintLine& line) {
    if (jobCancelled(job)) {
        return false;
    }
    if (job.sink->writePrintLine(&line) == 0) {
        return true;
    }
    failJob(job);
    return false;
}

void failJob(FilterJob& job) {
    if (job.exitCode != nullptr) {
        *job.exitCode = 1;
    }
}

bool jobCancelled(const FilterJob& job) {
    return job.cancelled != nullptr && job.cancelled();
}
