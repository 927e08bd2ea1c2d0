// SPDX-License-Identifier: Apache-2.0
#include "PageContent.h"

#include <algorithm>

#include "ColorLines.h"
#include "MagneticTracks.h"
#include "PrintAreas.h"
#include "ResinScramble.h"

int sendPage(FilterJob& job, const cups_page_header2_t& header, unsigned char* row,
             PrintLineBuffer& buffer, int side, CardRows card) {
    // The masks and the scramble passes cover the card's lines, not the rows cut from the page.
    cups_page_header2_t cardPage = header;
    cardPage.cupsHeight = std::min(header.cupsHeight, card.count);
    if (side == 0) {
        checkForMagneticEncodingRequest(job);
    }
    sendPrintAreaData(job, cardPage, buffer, side);
    sendKPanelAreaData(job, cardPage, buffer, side);
    if (jobCancelled(job)) {
        return 0;
    }
    const int colorLines = sendRGBData(job, header, row, buffer, side, card);
    for (int pass = 0; pass < 2 && !jobCancelled(job); ++pass) {
        sendResinScrambleData(job, cardPage, buffer, pass);
    }
    return colorLines;
}
