// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "StatusStringFile.h"

class PpdFile;

// The texts of the printer's status and error numbers: the printer model's status-string file
// maps the numbers to keywords, and the queue's PPD gives the keywords' texts, the status texts
// in the language of the local CUPS server when the PPD lists it, else in English.
class StatusInfo {
public:
    // Environment variable naming a folder searched before the installed ones for the
    // status-string file (laid out like them).
    static constexpr const char* EXTRA_FOLDER_VARIABLE = "CARDVIGIL_STATUS_DIR";

    // Loads the status-string file of the queue's printer model and sets the language; throws
    // std::runtime_error when the PPD, one of its attributes or the file cannot be read.
    explicit StatusInfo(const std::string& queue);

    std::string findPPDFile() const;
    std::string getManufacturerName() const;
    std::string getPrinterModel() const;
    std::string getLanguagesSupported() const;
    // Asks the local CUPS server for its language and keeps it when the PPD has texts in it.
    void getLanguage();

    std::string getStatusCode(long number) const;
    std::string getErrorCode(long number) const;
    std::string getStatusStringFromPPD(long number) const;
    std::string getErrorStringFromPPD(long number) const;

    const std::string& language() const { return mLanguage; }

private:
    // The queue's PPD, opened afresh; throws std::runtime_error when it cannot be found or read.
    PpdFile openPPD() const;
    std::string ppdAttribute(const char* name, const char* missingMessage) const;
    void loadStatusStrings(const std::string& manufacturer, const std::string& model);

    std::string mQueue;
    StatusStringFile mStrings;
    std::string mLanguage;
};
