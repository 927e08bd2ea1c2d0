// SPDX-License-Identifier: Apache-2.0
#include "SupplyDetection.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "FilterGlobals.h"
#include "FrontEndLog.h"
#include "GetSupplyInfo.h"
#include "PortComm.h"
#include "PropertyTable.h"
#include "StderrLine.h"

#define DETECTION_LOG(flags, format, ...)                                                          \
    logPrintCUPS(flags, format, kSourceCardweave, __LINE__, __func__, ##__VA_ARGS__)

namespace {

const char READY_STATUS[] = "32";

// The queries of one step share one connection to the printer. When the printer cannot be
// reached the step goes on; its next query tries again. A device URI that can never be queried
// is reported once for the job, and every query after gives up without asking.
class StepQueries {
public:
    // The answer, or empty when there is none. exceptionFormat reports a printer that cannot
    // be reached (one "%s": the reason).
    std::string ask(GetSupplyInfo::eCmd cmd, const char* laminator, const char* exceptionFormat) {
        if (printerUnqueryable) {
            return std::string();
        }
        if (!mInfo) {
            try {
                mInfo.reset(new GetSupplyInfo(printerName));
            } catch (const UnqueryableDevice& e) {
                DETECTION_LOG(kLogError, "%s", e.what());
                printerUnqueryable = true;
                return std::string();
            } catch (const std::exception& e) {
                DETECTION_LOG(kLogCrit, exceptionFormat, e.what());
                return std::string();
            }
        }
        std::string answer;
        mInfo->getInfo(cmd, laminator, answer);
        return answer;
    }

private:
    std::unique_ptr<GetSupplyInfo> mInfo;
};

// Whether the answer names a supply; a refused answer is reported with the thing's word or
// with invalidFormat (one "%s": the answer).
bool isUsable(const std::string& answer, const char* word, const char* invalidFormat) {
    if (answer.empty()) {
        DETECTION_LOG(kLogCrit, "Unable to query printer for %s type.", word);
        return false;
    }
    if (answer == "Unknown") {
        DETECTION_LOG(kLogCrit, invalidFormat, answer.c_str());
        return false;
    }
    return true;
}

// Written straight to standard error: CUPS reads these lines whether or not the core logs. A
// step repeated until the printer names everything announces what it already announced only
// when the printer now names another value.
void announceDefault(const char* option, const std::string& value) {
    auto [last, first] = announcedDefaults.emplace(option, value);
    if (!first && last->second == value) {
        return;
    }
    last->second = value;
    stderrLine("PPD: Default%s=%s", option, value.c_str());
}

void adopt(RIP_SETTING setting, const std::string& name) {
    setPropertyValue(setting, name.c_str());
    announceDefault(getPropertyDescr(setting), name);
}

bool isOn(RIP_SETTING setting) {
    return comparePropertyValue(setting, "True");
}

// One query whose answer, when it names a supply, replaces a setting.
struct SupplyQuery {
    GetSupplyInfo::eCmd cmd;
    const char* laminator;
    RIP_SETTING setting;
    const char* word;            // the thing asked for, in the line for a missing answer
    const char* invalidFormat;   // the line for a refused answer
    const char* exceptionFormat; // the line for a printer that cannot be reached
};

const SupplyQuery RIBBON = {GetSupplyInfo::eCmdRibbon,
                            "",
                            eRibbon,
                            "ribbon",
                            "Invalid ribbon type (%s).",
                            "Exception print ribbon auto detect: %s"};
const SupplyQuery FILM = {GetSupplyInfo::eCmdFilm,
                          "",
                          eFilm,
                          "film",
                          "Invalid film type (%s).",
                          "Exception transfer film auto detect: %s"};
const SupplyQuery LAMINATES[] = {
    {GetSupplyInfo::eCmdLaminate, "0", eLamType1, "laminate", "Invalid laminate type (%s).",
     "Exception laminate auto detect: %s"},
    {GetSupplyInfo::eCmdLaminate, "1", eLamType2, "laminate", "Invalid laminate type (%s).",
     "Exception laminate auto detect: %s"},
};

bool detect(StepQueries& queries, const SupplyQuery& query) {
    std::string name = queries.ask(query.cmd, query.laminator, query.exceptionFormat);
    if (printerUnqueryable) {
        return false;
    }
    if (!isUsable(name, query.word, query.invalidFormat)) {
        return false;
    }
    adopt(query.setting, name);
    return true;
}

} // namespace

bool checkRibbonAutoDetect() {
    if (!isOn(eRibbonAutoDetect)) {
        return true;
    }
    StepQueries queries;
    bool detected = detect(queries, RIBBON);
    if (comparePropertyValue(eTechnology, "ReverseImaging")) {
        detected = detect(queries, FILM) && detected;
    }
    // Asking again could not help: the job goes on with its settings.
    return detected || printerUnqueryable;
}

bool checkLaminateAutoDetect() {
    if (!isOn(eLamAutoDetect)) {
        return true;
    }
    StepQueries queries;
    bool detected = true;
    // Both laminators are asked, whatever the first answered.
    for (const SupplyQuery& laminate : LAMINATES) {
        detected = detect(queries, laminate) && detected;
    }
    return detected || printerUnqueryable;
}

bool checkPrintResolutionAutoDetect() {
    if (!isOn(eResAutoDetect)) {
        return true;
    }
    StepQueries queries;
    std::string resolution =
        queries.ask(GetSupplyInfo::eCmdResolution, "", "Exception print ribbon auto detect: %s");
    if (printerUnqueryable) {
        return true;
    }
    if (!isUsable(resolution, "resolution", "Invalid resolution type (%s).")) {
        return false;
    }
    // CUPS names resolution choices with their unit ("300dpi"); a bare number would set a
    // default that the queue's PPD does not offer.
    announceDefault("Resolution", resolution + "dpi");
    return true;
}

bool checkPrinterStatus() {
    if (!isOn(eCardvigilitor)) {
        return true;
    }
    StepQueries queries;
    std::string status = queries.ask(GetSupplyInfo::eCmdStatus, "", "Exception printer status: %s");
    if (status.empty() && printerUnqueryable) {
        // Read as after a failed query; the reason is already in the job's log.
        printerStatus = READY_STATUS;
        return true;
    }
    if (status.empty()) {
        DETECTION_LOG(kLogCrit, "Unable to query printer for %s type.", "status");
        printerStatus = READY_STATUS;
        return false;
    }
    printerStatus = status;
    return true;
}
