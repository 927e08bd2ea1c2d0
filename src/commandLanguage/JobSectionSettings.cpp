// SPDX-License-Identifier: Apache-2.0
#include "JobSectionSettings.h"

#include "HiddenPrinterSettings.h"
#include "LaminateDeviceIds.h"
#include "PropUtilCard.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilFlattener.h"
#include "PropUtilHidden.h"
#include "PropUtilImagePosition.h"
#include "PropUtilImageTransfer.h"
#include "PropUtilLamination.h"
#include "PropUtilLaminationSide.h"
#include "SettingReads.h"

namespace {

// Settings that cannot be read keep their defaults without a report.
void readLamination(const boost::shared_ptr<Properties>& props, JobSectionSettings& settings) {
    LaminationSettings& lam = settings.lamination;
    SettingReads unreported;
    // The side is read for every laminator: the film settings section consults it as well.
    PropUtilLamination lamination(props);
    // The side is read before the Solvane check, so it is filled on both paths below.
    unreported.read(lam.side, lamination, &PropUtilLamination::getLaminationSide);

    using Cartridge = PropUtilLaminationSide;
    // Both cartridges are read through the same PropUtilLaminationSide type, told apart by First
    // and Second.
    Cartridge first(props, Cartridge::First);
    Cartridge second(props, Cartridge::Second);
    // The Solvane check looks at the settings as filled so far; readJobSectionSettings calls
    // readLamination after all its other reads.
    if (usesSolvaneLaminator(settings)) {
        // The Solvane path fills only the numbered cartridge fields and the device ids and then
        // returns, so position, dwell time and temperature1/2 keep their defaults.
        unreported.read(lam.cartridgeTemperature1, first, &Cartridge::getTemp)
            .read(lam.cartridgeTemperature2, second, &Cartridge::getTemp)
            .read(lam.mode1, first, &Cartridge::getLaminatorMode)
            .read(lam.mode2, second, &Cartridge::getLaminatorMode)
            .read(lam.position1, first, &Cartridge::getPosition)
            .read(lam.position2, second, &Cartridge::getPosition);
        readLaminateDeviceIds(props, lam.deviceId1, lam.deviceId2);
        return;
    }
    // With no side set, a non-Solvane laminator reads nothing more, device ids included.
    if (lam.side == EnumPropertyValue::None) {
        return;
    }
    // The settings hold tenths of a degree.
    double tenths1 = lam.temperature1 * 10.0;
    double tenths2 = lam.temperature2 * 10.0;
    unreported.read(lam.position, lamination, &PropUtilLamination::getPosition)
        .read(lam.dwellTime, lamination, &PropUtilLamination::getDwellTime)
        .read(tenths1, first, &Cartridge::getTemp)
        .read(tenths2, second, &Cartridge::getTemp);
    lam.temperature1 = tenths1 / 10.0;
    lam.temperature2 = tenths2 / 10.0;
    // Device ids are read only once a side is set, the same as on the Solvane path.
    readLaminateDeviceIds(props, lam.deviceId1, lam.deviceId2);
}

} // namespace

JobSectionSettings readJobSectionSettings(const boost::shared_ptr<Properties>& props) {
    // Starts from the type's default values, which every unreadable setting below keeps.
    JobSectionSettings settings;
    // Settings that cannot be read keep their defaults without a report.
    SettingReads unreported;
    // The hidden printer settings go through their own helper, which also turns the technology
    // into directToCard.
    readHiddenPrinterSettings(PropUtilHidden(props), settings.directToCard, settings.resolutionX,
                              settings.resolutionY, settings.laminatorDevice);

    // Each property group gets its own reader over the same props, while a single SettingReads
    // object serves every chain.
    unreported.read(settings.horizontal, PropUtilImagePosition(props),
                    &PropUtilImagePosition::getHorizontal);

    PropUtilDeviceOptions options(props);
    // A failing read in this chain leaves only its own field at the default; the reads after it
    // still run.
    unreported.read(settings.ribbonType, options, &PropUtilDeviceOptions::getRibbonType)
        .read(settings.transferFilmType, options, &PropUtilDeviceOptions::getTransferFilmType)
        .read(settings.backOnFront, options, &PropUtilDeviceOptions::getPrintBackOnFront)
        .read(settings.encryptJobData, options, &PropUtilDeviceOptions::getJobDataEncrypt)
        .read(settings.disablePrinting, options, &PropUtilDeviceOptions::getDisablePrinting);

    unreported.read(settings.transferTemperature, PropUtilImageTransfer(props),
                    &PropUtilImageTransfer::getTemp);

    PropUtilFlattener flattener(props);
    // The flattener offsets and delay are read even when the flattener itself is off.
    unreported.read(settings.flattenerEnabled, flattener, &PropUtilFlattener::getEnabled)
        .read(settings.flattenerTemperatureOffset, flattener,
              &PropUtilFlattener::getTemperatureOffset)
        .read(settings.flattenerDwellTimeOffset, flattener, &PropUtilFlattener::getDwellTimeOffset)
        .read(settings.flattenerDelay, flattener, &PropUtilFlattener::getDelay);

    PropUtilCard card(props);
    unreported.read(settings.cardThickness, card, &PropUtilCard::getCardThickness)
        .read(settings.cardHopper, card, &PropUtilCard::getCardHopper);

    // Lamination is read after all other fields, so its Solvane check sees the settings already
    // filled.
    readLamination(props, settings);
    return settings;
}
