// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "CardSupport.h"
#include "Properties.h"
#include "RdfRect.h"

// Where a card side lies on the print head, in device pixels at the resolutions it is made at:
// the head line, the card on it (at the right end of the line, less the overhang; lines run
// along the card) and the card's image area.
struct SideGeometry {
    int lineWidth = 0;
    RdfRect page;
    RdfRect image;

    // The lines a side takes, one per raster row from the image area's top on: down to the
    // area's bottom line, within the card's lines.
    int imageLines() const;
    // The columns of the image area; a wider line is centred on it.
    int imageColumns() const { return image.right - image.left; }
};

// The geometry of the snapshot's print head and of `card`, made at `resolutionX` across and
// `resolutionY` along the card. The resolutions come from the raster: geometry that does not
// fit the head or a panel is logged and fails with ERROR_INVALID_ARGUMENT.
SideGeometry readSideGeometry(const boost::shared_ptr<Properties>& props, const CardSupport& card,
                              unsigned resolutionX, unsigned resolutionY);
