// SPDX-License-Identifier: Apache-2.0
#include "StatusInfo.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "LocalCups.h"
#include "PpdFile.h"
#include "StderrLine.h"

namespace {

// Searched in this order after the optional environment folder; the first status-string file that
// loads wins.
const char* const INSTALLED_FOLDERS[] = {"/usr/share/", "/Library/Printers/Ostravine/"};
// English texts sit under this name, other languages under "<language>.cupsIPPStatus", e.g.
// "de.cupsIPPStatus".
const char* const STATUS_TEXT_ATTRIBUTE = "cupsIPPStatus";

// Checks existence only; an unreadable file still passes, and ppdOpenFile then fails, so PpdFile
// throws.
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A manufacturer or model name from the PPD becomes part of a file path: it must stay one
// folder name and one line.
bool isSafePathPart(const std::string& name) {
    // "acme/../x" is refused both for its slash and its "..", so a name cannot leave its folder or
    // split a status line.
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\r') == std::string::npos && name.find('\n') == std::string::npos;
}

// The unsigned char cast keeps bytes above 127 out of the negative range that tolower does not
// accept.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// Manufacturer and model each open the PPD anew; the manufacturer is lowercased for the folder
// name, the model kept as written. The language comes last, and any throw leaves the constructor.
StatusInfo::StatusInfo(const std::string& queue) : mQueue(queue) {
    std::string manufacturer = lowerCase(getManufacturerName());
    std::string model = getPrinterModel();
    loadStatusStrings(manufacturer, model);
    getLanguage();
}

void StatusInfo::loadStatusStrings(const std::string& manufacturer, const std::string& model) {
    static const char* const FAILURE = "Failed to load status string file: ";
    if (!isSafePathPart(manufacturer) || !isSafePathPart(model)) {
        throw std::runtime_error(FAILURE);
    }
    std::vector<std::string> folders;
    const char* extra = std::getenv(EXTRA_FOLDER_VARIABLE);
    // An empty value is skipped, which also keeps strlen(extra) - 1 from going below zero.
    // "/tmp/s" becomes "/tmp/s/", giving "/tmp/s/acme/M1/M1.ini" for manufacturer "acme" and model
    // "M1".
    if (extra != nullptr && *extra != '\0') {
        folders.push_back(std::string(extra) + (extra[std::strlen(extra) - 1] == '/' ? "" : "/"));
    }
    folders.insert(folders.end(), std::begin(INSTALLED_FOLDERS), std::end(INSTALLED_FOLDERS));
    for (const std::string& folder : folders) {
        if (mStrings.load(folder + manufacturer + "/" + model + "/" + model + ".ini")) {
            return;
        }
    }
    // The same message covers unsafe names and no loadable file.
    throw std::runtime_error(FAILURE);
}

// Precedence: the PPD variable when that file exists, then the server root's ppd folder (default
// /etc/cups), then the working folder.
std::string StatusInfo::findPPDFile() const {
    const char* fromEnvironment = std::getenv("PPD");
    if (fromEnvironment != nullptr && exists(fromEnvironment)) {
        return fromEnvironment;
    }
    const char* serverRoot = std::getenv("CUPS_SERVERROOT");
    std::string inServerRoot =
        std::string(serverRoot ? serverRoot : "/etc/cups") + "/ppd/" + mQueue + ".ppd";
    if (exists(inServerRoot)) {
        return inServerRoot;
    }
    std::string inWorkingFolder = "./" + mQueue + ".ppd";
    if (exists(inWorkingFolder)) {
        return inWorkingFolder;
    }
    throw std::runtime_error("PPD file not found: " + mQueue + ".ppd");
}

// PpdFile cannot be copied; returning the temporary relies on guaranteed copy elision.
PpdFile StatusInfo::openPPD() const {
    return PpdFile(findPPDFile(), "Cannot open PPD file: " + mQueue);
}

// The PPD is closed when ppd leaves scope, also when the missing attribute throws.
std::string StatusInfo::ppdAttribute(const char* name, const char* missingMessage) const {
    PpdFile ppd = openPPD();
    std::string value;
    if (!ppd.value(name, nullptr, value)) {
        throw std::runtime_error(missingMessage);
    }
    return value;
}

std::string StatusInfo::getManufacturerName() const {
    return ppdAttribute("Manufacturer", "Manufacturer name not found in PPD file");
}

std::string StatusInfo::getPrinterModel() const {
    return ppdAttribute("ModelName", "Model name not found in PPD file");
}

std::string StatusInfo::getLanguagesSupported() const {
    return ppdAttribute("cupsLanguages", "PPD attribute not found: cupsLanguages");
}

void StatusInfo::getLanguage() {
    mLanguage.clear();
    // Without a connection of its own the request goes over the library's default one.
    http_t* http = connectToLocalCups();
    std::string printerUri;
    ipp_t* request = newGetJobsRequest(mQueue, printerUri);
    // Takes the first attribute with a language tag; a failed request leaves the language empty,
    // so it becomes "en" below.
    if (ipp_t* response = cupsDoRequest(http, request, "/")) {
        for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
             attribute = ippNextAttribute(response)) {
            if (ippGetValueTag(attribute) == IPP_TAG_LANGUAGE) {
                const char* value = ippGetString(attribute, 0, nullptr);
                mLanguage = value ? value : "";
                stderrLine("CUPS language = %s", mLanguage.c_str());
                break;
            }
        }
        ippDelete(response);
    }
    if (http != nullptr) {
        httpClose(http);
    }
    if (mLanguage.empty()) {
        mLanguage = "en";
    }
    // "fr-CA" becomes "fr", the form matched against the PPD's list.
    if (mLanguage.size() > 2) {
        mLanguage.resize(2);
    }
    // Throws when the PPD lacks cupsLanguages. The match is a plain substring search, so "fr" is
    // found in "en fr de".
    std::string supported = getLanguagesSupported();
    if (supported.find(mLanguage) == std::string::npos) {
        if (mLanguage != "en") {
            stderrText("CUPS language not supported. Defaulting to English");
        }
        mLanguage = "en";
    }
}

std::string StatusInfo::getStatusCode(long number) const {
    return mStrings.keyword(StatusStringFile::STATUS, number);
}

std::string StatusInfo::getErrorCode(long number) const {
    return mStrings.keyword(StatusStringFile::ERROR, number);
}

// With language "de", "de.cupsIPPStatus" is tried, then "cupsIPPStatus"; no text gives an empty
// string, which reportPrinterStatus takes as no text.
std::string StatusInfo::getStatusStringFromPPD(long number) const {
    std::string keyword = getStatusCode(number);
    PpdFile ppd = openPPD();
    std::string attribute = mLanguage == "en" ? std::string(STATUS_TEXT_ATTRIBUTE)
                                              : mLanguage + "." + STATUS_TEXT_ATTRIBUTE;
    std::string text;
    // The CUPS library reads a PPD's translations in the process's own language only (under
    // cupsd the job's language): without the server language's text the English one is shown.
    bool found = ppd.text(attribute.c_str(), keyword.c_str(), text) ||
                 (mLanguage != "en" && ppd.text(STATUS_TEXT_ATTRIBUTE, keyword.c_str(), text));
    if (!found) {
        stderrLine("status text not found for keyword: %s", keyword.c_str());
        text.clear();
    }
    return text;
}

// The block closes the PPD before the logging; reason texts follow the process's language, not
// mLanguage.
std::string StatusInfo::getErrorStringFromPPD(long number) const {
    std::string keyword = getErrorCode(number);
    std::string text;
    bool found;
    {
        PpdFile ppd = openPPD();
        found = ppd.localizedReason(keyword, text);
    }
    if (!found) {
        stderrLine("Error text not found for keyword: %s", keyword.c_str());
        text.clear();
    }
    return text;
}
