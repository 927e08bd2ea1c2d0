// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// The whole text of the printer-model XML file that the PPD names (XmlFilename); empty until it
// has been read.
extern std::string xmlProperties;

// Reads the model file named by the settings into xmlProperties. On failure an ERROR line says
// why and xmlProperties keeps what it held.
bool getXMLProperties();
