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

void writeCopiesToFile(FILE* spool, const char* path, unsigned copies) {
    if (path == nullptr || *path == '\0') {
        return;
    }
    // The file holds the whole printer stream, card data included.
    FILE* file = openPrivateFile(path, false);
    if (file == nullptr) {
        return;
    }
    for (unsigned copy = 0; copy < copies && writeToFile(spool, file); ++copy) {
    }
    std::fclose(file);
}

JobOutput deliverJob(FILE* spool, FILE* out, unsigned copies, bool (*cancelled)()) {
    JobOutput result = JobOutput::Delivered;
    if (const char* printToFile = getPropertyValueText(ePrintToFile)) {
        writeCopiesToFile(spool, printToFile, copies);
    } else {
        result = sendCopies(spool, out, copies, cancelled);
    }
    if (result == JobOutput::Delivered) {
        writeCopiesToFile(spool, getPropertyValueText(eTeeToFile), copies);
    }
    return result;
}
