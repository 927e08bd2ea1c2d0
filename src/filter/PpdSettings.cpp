// SPDX-License-Identifier: Apache-2.0
#include "PpdSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "AsciiCase.h"
#include "CupsPpd.h"
#include "FilterGlobals.h"
#include "FrontEndLog.h"
#include "PropertyTable.h"

namespace {

char ppdPath[4096];

// Keeps path in ppdPath when it fits there and the file exists.
bool acceptPath(const std::string& path) {
    if (path.size() >= sizeof ppdPath || ::access(path.c_str(), F_OK) != 0) {
        return false;
    }
    std::memcpy(ppdPath, path.c_str(), path.size() + 1);
    return true;
}

// Settings a job must not change, whatever the PPD's attribute would let it set: the paths that
// the filter reads, writes or executes (a job must not be able to point them anywhere) and the
// description of the queue's printer, which decides the command language the job is sent in
// (they describe the printer, not the job).
const RIP_SETTING kPpdOnlySettings[] = {
    eCardvigilitorFilename,
    eXmlFilename,
    eSystemColorProfile,
    eColorProfileFilename,
    ePrintToFile,
    eTeeToFile,
    eArgsFile,
    ePrintFromFile,
    eModelName,
    eNickName,
    eTechnology,
    eLaminatorDevice,
};

bool isPpdOnly(const char* keyword) {
    for (RIP_SETTING setting : kPpdOnlySettings) {
        if (equalsIgnoringCase(getPropertyDescr(setting), keyword)) {
            return true;
        }
    }
    return false;
}

void logNotAllowed(const char* keyword, const char* value) {
    logPrintCUPS(kLogError, "Attempting to set %s to %s is not allowed.", kSourcePropertyTable,
                 __LINE__, __func__, keyword, value);
}

} // namespace

const char* findPPDFile(const char* queue) {
    const char* fromEnvironment = std::getenv("PPD");
    if (fromEnvironment && acceptPath(fromEnvironment)) {
        return ppdPath;
    }
    if (!queue || !*queue) {
        return nullptr;
    }
    if (std::strchr(queue, '/') || std::strstr(queue, "..")) {
        return nullptr;
    }
    const char* serverRoot = std::getenv("CUPS_SERVERROOT");
    if (!serverRoot) {
        serverRoot = "/etc/cups";
    }
    if (acceptPath(std::string(serverRoot) + "/ppd/" + queue + ".ppd")) {
        return ppdPath;
    }
    if (acceptPath(std::string("./") + queue + ".ppd")) {
        return ppdPath;
    }
    return nullptr;
}

bool verifyCmdLineOption(const char* keyword, const char* value) {
    if (isPpdOnly(keyword)) {
        logNotAllowed(keyword, value);
        return false;
    }
    if (ppdFindAttr(ppd, keyword, nullptr)) {
        return true;
    }
    if (ppd_option_t* option = ppdFindOption(ppd, keyword)) {
        if (ppdFindChoice(option, value)) {
            return true;
        }
        logNotAllowed(keyword, value);
        return false;
    }
    logPrintCUPS(kLogError, "Attribute %s was not found in the PPD file.", kSourcePropertyTable,
                 __LINE__, __func__, keyword);
    return false;
}

void initPropertyValues(int argc, char** argv) {
    cups_option_t* options = nullptr;
    const int count = argc > 5 && argv[5] ? cupsParseOptions(argv[5], 0, &options) : 0;
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        const RIP_SETTING setting = getPropertyEnum(i);
        const char* keyword = getPropertyDescr(setting);
        if (const char* jobValue = cupsGetOption(keyword, count, options)) {
            if (verifyCmdLineOption(keyword, jobValue)) {
                setPropertyValue(setting, jobValue);
                continue;
            }
            // A refused job option leaves the row unset, except for the PPD-only settings,
            // which keep the queue's own value.
            if (!isPpdOnly(keyword)) {
                continue;
            }
        }
        if (ppd_option_t* option = ppdFindOption(ppd, keyword)) {
            setPropertyValue(setting, option->defchoice);
        } else if (ppd_attr_t* attribute = ppdFindAttr(ppd, keyword, nullptr)) {
            if (attribute->value) {
                setPropertyValue(setting, attribute->value);
            }
        }
    }
    cupsFreeOptions(count, options);
}
