// SPDX-License-Identifier: Apache-2.0
#include "PanelSectionSettings.h"

#include <string>

#include "PropUtilDeviceOptions.h"
#include "PropUtilHidden.h"
#include "PropUtilImagePosition.h"
#include "PropUtilImageTransfer.h"
#include "PropUtilLamination.h"

namespace {

const char kBlendingPrinterModel[] = "RXT7400 Card Printer";

bool blendsLines(const PropUtilHidden& hidden, const PropUtilDeviceOptions& options,
                 unsigned resolutionY) {
    std::string model;
    if (hidden.getPrinterModel(model) != 0 || model != kBlendingPrinterModel ||
        resolutionY != 600) {
        return false;
    }
    EnumPropertyValue::PropertyValue printMode = EnumPropertyValue::Unknown;
    return options.getPrintmode(printMode) == 0 && printMode != EnumPropertyValue::Best;
}

} // namespace

PanelSectionSettings readPanelSectionSettings(const boost::shared_ptr<Properties>& props,
                                              const PanelSectionSettings& previous) {
    PanelSectionSettings settings;
    settings.transferFilmType =
        previous.directToCard ? EnumTransferFilmType::None : EnumTransferFilmType::Clear;

    PropUtilHidden hidden(props);
    EnumPropertyValue::PropertyValue technology = EnumPropertyValue::DirectToCard;
    hidden.getPrinterTechnology(technology);
    settings.directToCard = technology == EnumPropertyValue::DirectToCard;
    hidden.getResolutionX(settings.resolutionX);
    hidden.getResolutionY(settings.resolutionY);
    hidden.getLaminatorDevice(settings.laminatorDevice);

    PropUtilImagePosition(props).getHorizontal(settings.horizontal);
    PropUtilImageTransfer(props).getDwellTime(settings.dwellTime);
    PropUtilLamination(props).getLaminationSide(settings.laminationSide);

    PropUtilDeviceOptions options(props);
    options.getDisablePrinting(settings.disablePrinting);
    options.getPrintBackOnFront(settings.backOnFront);
    options.getPrintBackSideOnly(settings.backSideOnly);
    options.getTransferFilmType(settings.transferFilmType);

    settings.blend = blendsLines(hidden, options, settings.resolutionY);
    return settings;
}
