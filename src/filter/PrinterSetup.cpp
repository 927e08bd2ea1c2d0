// SPDX-License-Identifier: Apache-2.0
#include "PrinterSetup.h"

#include "FilterGlobals.h"
#include "FrontEndLog.h"
#include "ModelDescription.h"
#include "PropertyTable.h"
#include "Sleeper.h"
#include "SupplyDetection.h"

#define SETUP_LOG(flags, format, ...)                                                              \
    logPrintCUPS(flags, format, kSourceCardweave, __LINE__, __func__, ##__VA_ARGS__)

namespace {

// The printer is asked again until it names its supplies: the job cannot print the right
// panels before, and a cancelled job ends the process.
constexpr unsigned DETECTION_RETRY_SECONDS = 5;

void detectUntilDone(bool (*step)()) {
    while (!step()) {
        sleepSeconds(DETECTION_RETRY_SECONDS);
    }
}

bool hasText(const char* text) {
    return text != nullptr && *text != '\0';
}

} // namespace

void initPrinter(FILE* spool) {
    const char* nick = getPropertyValueString(eNickName);
    // Without the model text the core refuses to start, and says so.
    getXMLProperties();
    if (RdfCreateHandle(&ghRDF, xmlProperties.c_str(), nick) != 0) {
        gExitCode = 1;
        return;
    }
    const std::string logPath = jobLogPath();
    startLogging(ghRDF, logPath.c_str());
    detectUntilDone(checkRibbonAutoDetect);
    detectUntilDone(checkLaminateAutoDetect);
    if (!checkPrinterStatus()) {
        SETUP_LOG(kLogError, "Failed to get printer status.");
    }
    sendPrinterProperties(ghRDF);
    if (RdfStartDocument(ghRDF, spool) != 0) {
        gExitCode = 1;
    }
}

void passSettings(const SettingReceiver& receiver) {
    for (int row = 0; row < getPropertyTableNumRecords(); ++row) {
        const RIP_SETTING setting = getPropertyEnum(row);
        const char* category = getPropertyCategory(setting);
        const char* property = getPropertyProperty(setting);
        const char* value = getPropertyValueString(setting);
        if (hasText(category) && hasText(property) && hasText(value) &&
            receiver(category, property, value) != 0) {
            gExitCode = 1;
        }
    }
}

void sendPrinterProperties(InternalApiHandle* handle) {
    passSettings([handle](const char* category, const char* property, const char* value) {
        return RdfSetPropertyValue(handle, category, property, value);
    });
}
