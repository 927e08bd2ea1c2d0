// SPDX-License-Identifier: Apache-2.0
#include "JobOutput.h"

#include <unistd.h>

#include "DebugFiles.h"
#include "PrivateFile.h"
#include "PropertyTable.h"
#include "Sleeper.h"

// Copies go out strictly one after another, and each one is a full copySpool pass.
JobOutput sendCopies(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)()) {
    for (unsigned copy = 0; copy < copies; ++copy) {
        // A cancel noted before the copy stops it before its first block.
        const CopyEnd copied = copySpool(spool, out, cancelled);
        if (copied != CopyEnd::Copied) {
            // A cancel gives Cancelled and any other end gives OutputFailed; the copies after it,
            // and their pauses, are skipped.
            return copied == CopyEnd::Cancelled ? JobOutput::Cancelled : JobOutput::OutputFailed;
        }
        // The printer takes one copy at a time.
        sleepSeconds(1);
    }
    return JobOutput::Delivered;
}

JobOutput writeCopiesToFile(FILE* spool, const char* path, unsigned copies, bool (*cancelled)()) {
    if (path == nullptr || *path == '\0') {
        return JobOutput::Delivered;
    }
    // The file holds the whole printer stream, card data included.
    FILE* file = openPrivateFile(path, false);
    // A debug file that cannot be opened counts as Delivered, so the job still reaches the printer
    // and TeeToFile.
    if (file == nullptr) {
        return JobOutput::Delivered;
    }
    CopyEnd copied = CopyEnd::Copied;
    // The loop stops at the first copy that does not end as Copied, so `copied` holds the end of
    // that copy.
    for (unsigned copy = 0; copy < copies && copied == CopyEnd::Copied; ++copy) {
        copied = copySpool(spool, file, cancelled);
    }
    // The file is closed on every path once it has been opened, before the result is chosen.
    std::fclose(file);
    if (copied == CopyEnd::Copied) {
        return JobOutput::Delivered;
    }
    return copied == CopyEnd::Cancelled ? JobOutput::Cancelled : JobOutput::FileFailed;
}

JobOutput deliverJob(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)()) {
    const char* printToFile = getPropertyValueText(ePrintToFile);
    // When PrintToFile is set, `out` receives nothing at all.
    const JobOutput result = printToFile != nullptr
                                 ? writeCopiesToFile(spool, printToFile, copies, cancelled)
                                 : sendCopies(spool, out, copies, cancelled);
    // A failure or cancel also skips the TeeToFile copies.
    if (result != JobOutput::Delivered) {
        return result;
    }
    // An unset TeeToFile comes back as a null path, which writeCopiesToFile treats as Delivered
    // without writing anything.
    return writeCopiesToFile(spool, getPropertyValueText(eTeeToFile), copies, cancelled);
}

bool cutSpool(FILE* spool, long offset) {
    // The flush makes buffered bytes reach the file before the truncate, so they cannot come back
    // past the cut later. The seek puts the next write at `offset`. The && chain stops at the
    // first step that fails.
    return std::fflush(spool) == 0 && ::ftruncate(fileno(spool), offset) == 0 &&
           std::fseek(spool, offset, SEEK_SET) == 0;
}
