// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "Properties.h"

// The card size that the job's settings name: page size and printable area, in micrometres as
// the printer-model document gives them, and in printer dots at the resolutions in force.
class CardSupport {
public:
    CardSupport(unsigned resolutionX, unsigned resolutionY);
    virtual ~CardSupport();

    virtual unsigned getPageLength() const = 0;
    virtual unsigned getPageWidth() const = 0;
    virtual unsigned getImageAreaLeft() const = 0;
    virtual unsigned getImageAreaTop() const = 0;
    virtual unsigned getImageAreaRight() const = 0;
    virtual unsigned getImageAreaBottom() const = 0;

    // Parses the document, selects the model named exactly `model` and in it the first card
    // size whose name equals `size` ignoring case (else ERROR_PROP_CARD_SIZE_NOT_FOUND).
    virtual void setCardPropertyString(const std::string& model, const std::string& size,
                                       const std::string& xml) = 0;

    // microns * dpi / 25400, the fraction dropped. A product beyond 32 bits fails with
    // ERROR_INVALID_ARGUMENT rather than wrapping round.
    virtual unsigned micronsToDeviceUnits(unsigned int microns, unsigned int dpi) const;

    // Lengths along the card at resolution Y, across it at resolution X.
    unsigned getDevicePageLength() const;
    unsigned getDevicePageWidth() const;
    unsigned getDeviceImageAreaLeft() const;
    unsigned getDeviceImageAreaTop() const;
    unsigned getDeviceImageAreaRight() const;
    unsigned getDeviceImageAreaBottom() const;

    // A reader for the snapshot's Card/Size in the snapshot's model, at its Hidden/ResolutionX
    // and ResolutionY (300 dpi each when absent; they must hold unsigned values). Without a
    // MediaSupport/Card document the reader comes back unset.
    static boost::shared_ptr<CardSupport>
    createCardSupport(boost::shared_ptr<Properties> properties);
    // The same at the given resolutions, whatever the snapshot's.
    static boost::shared_ptr<CardSupport>
    createCardSupport(boost::shared_ptr<Properties> properties, unsigned resolutionX,
                      unsigned resolutionY);

private:
    unsigned mResolutionX;
    unsigned mResolutionY;
};
