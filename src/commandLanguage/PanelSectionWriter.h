// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

#include "LineCompressor.h"
#include "PanelRecordWalk.h"

class SPacket;

// The fields of a panel header that come from the ribbon.
struct PanelHeader {
    int panelIndex = 0; // position in the ribbon's panel list
    int side = 1;       // 1 front, 2 back
    int panelId = 0;
    int heatCode = 0;
    uint16_t topOfForm = 0;
};

// How the panel header treats a ribbon panel id.
enum class PanelIdKind {
    BlendableTopOfForm, // ids 1-3: placed down the card, and blended where the printer asks
    TopOfForm,          // ids 4, 5, 12, 13: placed down the card
    NoTopOfForm,        // ids 6, 7, 9, 10, 11
    Invalid             // id 8 and ids outside 1-13 cannot be sent
};
PanelIdKind classifyPanelId(int panelId);

// The top of form of a panel header, modulo 65536. Direct-to-card printers place the panel at
// its first data line less the horizontal image position, in thousandths of an inch (a
// vertical resolution of 0 fails with ERROR_INVALID_ARGUMENT); retransfer printers send the
// panel from line 0 with 4 x the horizontal position. Panels without placement carry 0.
uint16_t panelTopOfForm(PanelIdKind kind, bool retransfer, int firstLine, int horizontal,
                        unsigned resolutionY);

// Sends one panel: codes its lines once to count them, flushes the packet buffer so that the
// panel header starts a packet, appends the header (section 15) and then the line records
// (section 16), and flushes again.
void writePanelSections(SPacket& packet, const PanelHeader& header, PanelLineSource& lines,
                        int firstLine, const LineCompressor& compressor, bool retransfer);
