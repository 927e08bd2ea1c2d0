// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

typedef struct ppd_file_s ppd_file_t;

// One opened PPD file, closed again with the object. The monitor opens the queue's PPD afresh
// for every read.
class PpdFile {
public:
    // Throws std::runtime_error with failureMessage when the file cannot be opened.
    PpdFile(const std::string& path, const std::string& failureMessage);
    ~PpdFile();

    PpdFile(const PpdFile&) = delete;
    PpdFile& operator=(const PpdFile&) = delete;

    // The value of the first attribute of that name (and option keyword, when one is given);
    // false when there is none.
    bool value(const char* name, const char* keyword, std::string& value) const;
    // The human-readable text of the attribute's option keyword; false when there is none.
    bool text(const char* name, const char* keyword, std::string& text) const;
    // The CUPS library's text for an IPP reason keyword in the process's language; false when
    // it has none.
    bool localizedReason(const std::string& keyword, std::string& text) const;

private:
    ppd_file_t* mPpd;
};
