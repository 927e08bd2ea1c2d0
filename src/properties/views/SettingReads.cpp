// SPDX-License-Identifier: Apache-2.0
#include "SettingReads.h"

#include "Logging.h"

void SettingReads::report(const char* format, const char* file, int line,
                          const char* function) const {
    // Nothing is logged when every read succeeded; otherwise the first failing code fills the
    // format's one conversion.
    if (mFailure != 0) {
        logPrint(RDF_LOG_CRIT, format, file, line, function, mFailure);
    }
}
