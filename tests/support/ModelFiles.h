// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "FileText.h"

// The whole text of a fixture or shipped data file; empty when it cannot be read.
inline std::string readModelFile(const std::string& path) {
    return readFileText(path);
}

inline std::string fixtureText(const std::string& name) {
    return readModelFile(std::string(RDF_FIXTURES_DIR) + "/" + name);
}

inline std::string sampleModelsText() {
    return readModelFile(std::string(RDF_DATA_DIR) + "/printer-models.xml");
}
