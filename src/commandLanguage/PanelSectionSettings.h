// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "EnumPropertyValue.h"
#include "EnumRibbon.h"

class Properties;

// The settings that `CommandLanguage` keeps for the cards and panels it writes.
struct PanelSectionSettings {
    bool directToCard = false; // a retransfer printer until the first refresh
    unsigned resolutionX = 300;
    unsigned resolutionY = 300;
    int horizontal = 0;
    double dwellTime = 20.0;
    bool disablePrinting = false;
    bool backOnFront = false;
    bool backSideOnly = false;
    EnumTransferFilmType::TransferFilmType transferFilmType = EnumTransferFilmType::Clear;
    EnumPropertyValue::PropertyValue laminatorDevice = EnumPropertyValue::Unknown;
    EnumPropertyValue::PropertyValue laminationSide = EnumPropertyValue::None;
    // Pairs of lines are blended before coding (one printer model at 600 dpi down the card).
    bool blend = false;
};

// The settings of a snapshot. Unreadable settings take the defaults above, except that the
// film type falls back to None when `previous` described a direct-to-card printer.
PanelSectionSettings readPanelSectionSettings(const boost::shared_ptr<Properties>& props,
                                              const PanelSectionSettings& previous);
