// SPDX-License-Identifier: Apache-2.0
#include "JobOutput.h"

#include "DebugFiles.h"
#include "PrivateFile.h"
#include "PropertyTable.h"
#include "Sleeper.h"

JobOutput sendCopies(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)()) {
    for (unsigned copy = 0; copy < copies; ++copy) {
        if (cancelled != nullptr && cancelled()) {
            return JobOutput::Cancelled;
        }
        if (!writeToFile(spool, out)) {
            return JobOutput::OutputFailed;
        }
        // The printer takes one copy at a time.
        sleepSeconds(1);
    }
    return JobOutput::Delivered;
}

bool writeCopiesToFile(FILE* spool, const char* path, unsigned copies) {
    if (path == nullptr || *path == '\0') {
        return true;
    }
    // The file holds the whole printer stream, card data included.
    FILE* file = openPrivateFile(path, false);
    if (file == nullptr) {
        return true;
    }
    bool written = true;
    for (unsigned copy = 0; copy < copies && written; ++copy) {
        written = writeToFile(spool, file);
    }
    std::fclose(file);
    return written;
}

JobOutput deliverJob(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)()) {
    JobOutput result = JobOutput::Delivered;
    if (const char* printToFile = getPropertyValueText(ePrintToFile)) {
        if (!writeCopiesToFile(spool, printToFile, copies)) {
            result = JobOutput::FileFailed;
        }
    } else {
        result = sendCopies(spool, out, copies, cancelled);
    }
    if (result == JobOutput::Delivered &&
        !writeCopiesToFile(spool, getPropertyValueText(eTeeToFile), copies)) {
        result = JobOutput::FileFailed;
    }
    return result;
}
