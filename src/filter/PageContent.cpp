// SPDX-License-Identifier: Apache-2.0
#include "PageContent.h"

#include "ColorLines.h"
#include "MagneticTracks.h"
#include "PrintAreas.h"
#include "ResinScramble.h"

int sendPage(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
             PrintLineBuffer& buffer, int side) {
    if (side == 0) {
        checkForMagneticEncodingRequest(job);
    }
    sendPrintAreaData(job, header, buffer, side);
    sendKPanelAreaData(job, header, buffer, side);
    if (jobCancelled(job)) {
        return 0;
    }
    const int colorLines = sendRGBData(job, header, row, buffer, side);
    for (int pass = 0; pass < 2 && !jobCancelled(job); ++pass) {
        sendResinScrambleData(job, header, buffer, pass);
    }
    return colorLines;
}
