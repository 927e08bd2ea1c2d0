// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "EnumLamination.h"
#include "EnumPropertyValue.h"
#include "EnumRibbon.h"

class Properties;

// Lamination values of the card-start and card-end sections.
struct LaminationSettings {
    EnumPropertyValue::PropertyValue side = EnumPropertyValue::None;
    int position = 0;
    double dwellTime = 20.0;
    int deviceId1 = 1;
    int deviceId2 = 1;
    // Standard laminators: degrees (the settings hold tenths).
    double temperature1 = 130.0;
    double temperature2 = 150.0;
    // The Solvane laminator: per-cartridge mode, temperature step and position.
    EnumLaminatorMode::LaminatorMode mode1 = EnumLaminatorMode::None;
    EnumLaminatorMode::LaminatorMode mode2 = EnumLaminatorMode::None;
    double cartridgeTemperature1 = 0.0;
    double cartridgeTemperature2 = 0.0;
    int position1 = 0;
    int position2 = 0;
};

// The settings behind the card and job sections, with the values that stand in for settings
// that cannot be read.
struct JobSectionSettings {
    bool directToCard = true;
    unsigned resolutionX = 300;
    unsigned resolutionY = 300;
    EnumPropertyValue::PropertyValue laminatorDevice = EnumPropertyValue::Unknown;
    int horizontal = 0;
    EnumRibbonType::RibbonType ribbonType = EnumRibbonType::YMCKOK;
    EnumTransferFilmType::TransferFilmType transferFilmType = EnumTransferFilmType::None;
    bool backOnFront = false;
    bool encryptJobData = false;
    bool disablePrinting = false;
    double transferTemperature = 175.0;
    bool flattenerEnabled = false;
    int flattenerTemperatureOffset = 0;
    int flattenerDwellTimeOffset = 0;
    unsigned flattenerDelay = 0;
    unsigned cardThickness = 30;
    EnumPropertyValue::PropertyValue cardHopper = EnumPropertyValue::FirstAvailable;
    LaminationSettings lamination;
};

// The settings of a snapshot; unreadable settings take the defaults above. The laminate device
// ids come from the laminate media of the model, whose failures propagate.
JobSectionSettings readJobSectionSettings(const boost::shared_ptr<Properties>& props);

// True when the printer laminates with the Solvane laminator.
inline bool usesSolvaneLaminator(const JobSectionSettings& settings) {
    return settings.laminatorDevice == EnumPropertyValue::Solvane;
}
