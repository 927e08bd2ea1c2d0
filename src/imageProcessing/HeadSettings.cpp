// SPDX-License-Identifier: Apache-2.0
#include "HeadSettings.h"

#include "SettingReads.h"

// The fallback is set before the read, and the read's result is returned as it stands.
unsigned readPrintLineWidth(const PropUtilHidden& hidden) {
    unsigned width = 768;
    SettingReads()
        .read(width, hidden, &PropUtilHidden::getPrintLineWidth)
        .report("Error retrieving hidden property print line width, code = %x");
    return width;
}

// The fallback is set before the read, and the failure message is given the read's error code.
unsigned readResolutionX(const PropUtilHidden& hidden) {
    unsigned resolution = 300;
    SettingReads()
        .read(resolution, hidden, &PropUtilHidden::getResolutionX)
        .report("Error retrieving print image horizontal resolution, code = %x");
    return resolution;
}
