// SPDX-License-Identifier: Apache-2.0
#include "PanelSectionSettings.h"

#include <string>

#include "HiddenPrinterSettings.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHidden.h"
#include "PropUtilImagePosition.h"
#include "PropUtilImageTransfer.h"
#include "PropUtilLamination.h"
#include "SettingReads.h"

namespace {

const char kBlendingPrinterModel[] = "RXT7400 Card Printer";

// Unreported: a model name or print mode that cannot be read means no blending.
bool blendsLines(const PropUtilHidden& hidden, const PropUtilDeviceOptions& options,
                 unsigned resolutionY) {
    // The model starts empty and a failed read leaves it so; an empty model never matches, which
    // gives the unreported no-blending case.
    std::string model;
    SettingReads().read(model, hidden, &PropUtilHidden::getPrinterModel);
    // Both conditions must hold: the one model name and 600 dpi down the card; any other model or
    // resolution returns before the print mode is even read.
    if (model != kBlendingPrinterModel || resolutionY != 600) {
        return false;
    }
    EnumPropertyValue::PropertyValue printMode = EnumPropertyValue::Unknown;
    // A separate SettingReads, so that this read's failure can be checked on its own: without the
    // check a failed read would leave Unknown, which differs from Best and would turn blending on.
    SettingReads modeRead;
    modeRead.read(printMode, options, &PropUtilDeviceOptions::getPrintmode);
    return !modeRead.failed() && printMode != EnumPropertyValue::Best;
}

} // namespace

PanelSectionSettings readPanelSectionSettings(const boost::shared_ptr<Properties>& props,
                                              const PanelSectionSettings& previous) {
    PanelSectionSettings settings;
    // Set before any read, so the film-type read below overwrites it only when it succeeds. The
    // fallback depends on `previous`, not on the direct-to-card value read just after.
    settings.transferFilmType =
        previous.directToCard ? EnumTransferFilmType::None : EnumTransferFilmType::Clear;

    // Settings that cannot be read keep their defaults without a report.
    SettingReads unreported;
    PropUtilHidden hidden(props);
    readHiddenPrinterSettings(hidden, settings.directToCard, settings.resolutionX,
                              settings.resolutionY, settings.laminatorDevice);

    unreported
        .read(settings.horizontal, PropUtilImagePosition(props),
              &PropUtilImagePosition::getHorizontal)
        .read(settings.dwellTime, PropUtilImageTransfer(props),
              &PropUtilImageTransfer::getDwellTime)
        .read(settings.laminationSide, PropUtilLamination(props),
              &PropUtilLamination::getLaminationSide);

    PropUtilDeviceOptions options(props);
    // The same options object serves this chain and blendsLines below.
    unreported.read(settings.disablePrinting, options, &PropUtilDeviceOptions::getDisablePrinting)
        .read(settings.backOnFront, options, &PropUtilDeviceOptions::getPrintBackOnFront)
        .read(settings.backSideOnly, options, &PropUtilDeviceOptions::getPrintBackSideOnly)
        .read(settings.transferFilmType, options, &PropUtilDeviceOptions::getTransferFilmType);

    // Must come after readHiddenPrinterSettings, since it tests the resolutionY just read.
    settings.blend = blendsLines(hidden, options, settings.resolutionY);
    return settings;
}
