// SPDX-License-Identifier: Apache-2.0
#include "JobSectionSettings.h"

#include "LaminateDeviceIds.h"
#include "PropUtilCard.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilFlattener.h"
#include "PropUtilHidden.h"
#include "PropUtilImagePosition.h"
#include "PropUtilImageTransfer.h"
#include "PropUtilLamination.h"
#include "PropUtilLaminationSide.h"

namespace {

void readLamination(const boost::shared_ptr<Properties>& props, JobSectionSettings& settings) {
    LaminationSettings& lam = settings.lamination;
    // The side is read for every laminator: the film settings section consults it as well.
    PropUtilLamination lamination(props);
    lamination.getLaminationSide(lam.side);

    PropUtilLaminationSide first(props, PropUtilLaminationSide::First);
    PropUtilLaminationSide second(props, PropUtilLaminationSide::Second);
    if (usesSolvaneLaminator(settings)) {
        first.getTemp(lam.cartridgeTemperature1);
        second.getTemp(lam.cartridgeTemperature2);
        first.getLaminatorMode(lam.mode1);
        second.getLaminatorMode(lam.mode2);
        first.getPosition(lam.position1);
        second.getPosition(lam.position2);
        readLaminateDeviceIds(props, lam.deviceId1, lam.deviceId2);
        return;
    }
    if (lam.side == EnumPropertyValue::None) {
        return;
    }
    lamination.getPosition(lam.position);
    lamination.getDwellTime(lam.dwellTime);
    double tenths = 0.0;
    lam.temperature1 = first.getTemp(tenths) == 0 ? tenths / 10.0 : 130.0;
    lam.temperature2 = second.getTemp(tenths) == 0 ? tenths / 10.0 : 150.0;
    readLaminateDeviceIds(props, lam.deviceId1, lam.deviceId2);
}

} // namespace

JobSectionSettings readJobSectionSettings(const boost::shared_ptr<Properties>& props) {
    JobSectionSettings settings;
    PropUtilHidden hidden(props);
    EnumPropertyValue::PropertyValue technology = EnumPropertyValue::DirectToCard;
    hidden.getPrinterTechnology(technology);
    settings.directToCard = technology == EnumPropertyValue::DirectToCard;
    hidden.getResolutionX(settings.resolutionX);
    hidden.getResolutionY(settings.resolutionY);
    EnumPropertyValue::PropertyValue laminator = EnumPropertyValue::Unknown;
    if (hidden.getLaminatorDevice(laminator) == 0) {
        settings.laminatorDevice = laminator;
    }

    PropUtilImagePosition(props).getHorizontal(settings.horizontal);

    PropUtilDeviceOptions options(props);
    options.getRibbonType(settings.ribbonType);
    options.getTransferFilmType(settings.transferFilmType);
    options.getPrintBackOnFront(settings.backOnFront);
    options.getJobDataEncrypt(settings.encryptJobData);
    options.getDisablePrinting(settings.disablePrinting);

    PropUtilImageTransfer(props).getTemp(settings.transferTemperature);

    PropUtilFlattener flattener(props);
    flattener.getEnabled(settings.flattenerEnabled);
    flattener.getTemperatureOffset(settings.flattenerTemperatureOffset);
    flattener.getDwellTimeOffset(settings.flattenerDwellTimeOffset);
    flattener.getDelay(settings.flattenerDelay);

    PropUtilCard card(props);
    card.getCardThickness(settings.cardThickness);
    card.getCardHopper(settings.cardHopper);

    readLamination(props, settings);
    return settings;
}
