// SPDX-License-Identifier: Apache-2.0
#include "SettingRead.h"

#include "Logging.h"

unsigned readPrintLineWidth(const PropUtilHidden& hidden) {
    // The default stays when the read fails, since readSetting takes the value only on code 0; the
    // failing code is logged in hex.
    unsigned width = 768;
    uint32_t code =
        readSetting(width, [&](unsigned& out) { return hidden.getPrintLineWidth(out); });
    if (code != 0) {
        RDF_LOG("Error retrieving hidden property print line width, code = %x", code);
    }
    return width;
}

unsigned readResolutionX(const PropUtilHidden& hidden) {
    // This follows the same pattern, with a default of 300.
    unsigned resolution = 300;
    uint32_t code =
        readSetting(resolution, [&](unsigned& out) { return hidden.getResolutionX(out); });
    if (code != 0) {
        RDF_LOG("Error retrieving print image horizontal resolution, code = %x", code);
    }
    return resolution;
}
