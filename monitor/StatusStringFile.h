// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>

// A printer model's status-string file: an INI file that maps status and error numbers to code
// names ("StatusEnums", "ErrorEnums") and code names to keywords ("StatusMap", "ErrorMap").
// Section and key names are compared without regard to ASCII case.
class StatusStringFile {
public:
    StatusStringFile();
    ~StatusStringFile();

    StatusStringFile(const StatusStringFile&) = delete;
    StatusStringFile& operator=(const StatusStringFile&) = delete;

    // True when the file was read; otherwise the document stays as it was.
    bool load(const std::string& path);

    // The keyword of a number: the first key of enumsSection (in the file's key order) whose
    // value reads as the number names the code; mapSection gives the code's keyword, the key
    // compared byte for byte. Empty, with a line on standard error, when either is missing.
    struct Lookup {
        const char* enumsSection;
        const char* mapSection;
        const char* noCodeMessage;    // followed by the number
        const char* noKeywordMessage; // followed by the code name
    };
    std::string keyword(const Lookup& lookup, long number) const;

    static const Lookup STATUS;
    static const Lookup ERROR;

private:
    struct Document;
    std::unique_ptr<Document> mDocument;
};
