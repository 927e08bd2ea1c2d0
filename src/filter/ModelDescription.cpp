// SPDX-License-Identifier: Apache-2.0
#include "ModelDescription.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FrontEndLog.h"
#include "PropertyTable.h"

#define MODEL_LOG(flags, format, ...)                                                              \
    logPrintCUPS(flags, format, kSourceCardweave, __LINE__, __func__, ##__VA_ARGS__)

std::string xmlProperties;

bool getXMLProperties() {
    // The model name is only required to be present; the read itself does not use it.
    if (!getPropertyValueText(eModelName)) {
        MODEL_LOG(kLogError, "Failed to find printer model in PPD file.");
        return false;
    }
    const char* path = getPropertyValueText(eXmlFilename);
    if (!path) {
        MODEL_LOG(kLogError, "Failed to find xml filename in PPD file.");
        return false;
    }
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        MODEL_LOG(kLogError, "Cannot open '%s' for reading: %s", path, std::strerror(errno));
        return false;
    }
    // Read into a text of its own first, so that a failed read leaves the previous one.
    std::string text;
    char piece[4096];
    size_t count;
    // fread returns 0 both at end of file and on an error, so ferror below is what tells the two
    // apart.
    while ((count = std::fread(piece, 1, sizeof piece, file)) > 0) {
        text.append(piece, count);
    }
    const bool failed = std::ferror(file) != 0;
    // errno is saved before fclose, which could overwrite it.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        MODEL_LOG(kLogError, "Cannot read '%s': %s", path, std::strerror(error));
        return false;
    }
    // The swap replaces the previous text only after a complete read. Every earlier return leaves
    // xmlProperties as it was.
    xmlProperties.swap(text);
    return true;
}
