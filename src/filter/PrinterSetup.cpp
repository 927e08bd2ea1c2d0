// SPDX-License-Identifier: Apache-2.0
#include "PrinterSetup.h"

#include <cstdint>
#include <string>

#include "ErrorDefinition.h"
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

// Why the core refused the model file, in words its administrator can act on.
std::string modelFileFault(int code, const char* nick) {
    const uint32_t fault = static_cast<uint32_t>(code);
    if (fault == ERROR_PROP_PRINTER_NOT_FOUND.code) {
        return std::string("it holds no printer model named \"") + (nick ? nick : "") + "\"";
    }
    if (fault == ERROR_PROP_PARSER_INIT.code) {
        return "it is not a printer-model document";
    }
    for (unsigned i = 0; i < gErrorDefinitionCount; ++i) {
        if (gErrorDefinitions[i]->code == fault) {
            return gErrorDefinitions[i]->message;
        }
    }
    return "error code " + std::to_string(fault);
}

} // namespace

bool initPrinter(FILE* spool) {
    const char* nick = getPropertyValueString(eNickName);
    // A file that cannot be read has said why; the core is not asked to take nothing.
    if (!getXMLProperties()) {
        gExitCode = 1;
        return false;
    }
    const int created = RdfCreateHandle(&ghRDF, xmlProperties.c_str(), nick);
    if (created != 0) {
        gExitCode = 1;
        // After the core's own lines: the last one is what CUPS shows of the job.
        SETUP_LOG(kLogError, "%s: The printer model file '%s' cannot be used: %s",
                  printerName.c_str(), getPropertyValueString(eXmlFilename),
                  modelFileFault(created, nick).c_str());
        return false;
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
    return true;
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
