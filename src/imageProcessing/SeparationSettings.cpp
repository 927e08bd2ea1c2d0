// SPDX-License-Identifier: Apache-2.0
#include "SeparationSettings.h"

#include "PropUtilBlackThreshold.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilImageColor.h"
#include "SettingReads.h"

void SeparationSettings::needBlackExtraction(const boost::shared_ptr<Properties>& props,
                                             bool backSide) {
    if (mBlackExtractionRead) {
        return;
    }
    // The flag is set before the reads, so a failing read is reported on the first call of the
    // side and not retried on later lines.
    mBlackExtractionRead = true;
    // This getter also takes a pointer and the side, so it is wrapped in a lambda. The backSide of
    // the first call decides the value kept for the rest of the side.
    SettingReads()
        .read(ymcUnderK,
              [&](bool& out) {
                  return PropUtilDeviceOptions(props).getYMCunderK(out, nullptr, backSide);
              })
        .report("Error retrieving device options YMC under K, code = %x");

    PropUtilBlackThreshold black(props);
    // The three thresholds share one report, separate from the YMC under K report.
    SettingReads()
        .read(redThreshold, black, &PropUtilBlackThreshold::getRedThreshold)
        .read(greenThreshold, black, &PropUtilBlackThreshold::getGreenThreshold)
        .read(blueThreshold, black, &PropUtilBlackThreshold::getBlueThreshold)
        .report("Error retrieving black treshold value, code = %x");
}

void SeparationSettings::needResinDither(const boost::shared_ptr<Properties>& props) {
    if (mResinDitherRead) {
        return;
    }
    mResinDitherRead = true;
    // Unreadable, it dithers in order.
    EnumPropertyValue::PropertyValue dither = EnumPropertyValue::Unknown;
    SettingReads()
        .read(dither, PropUtilImageColor(props), &PropUtilImageColor::getResinDither)
        .report("Error retrieving image color resin dithering mode, code = %x");
    // Only Photos selects error diffusion; every other mode value means ordered dithering.
    errorDiffusion = dither == EnumPropertyValue::Photos;
}

void SeparationSettings::needInvertFPanel(const boost::shared_ptr<Properties>& props) {
    if (mInvertFPanelRead) {
        return;
    }
    // The flag is set first here too, so a failing read is reported once per side.
    mInvertFPanelRead = true;
    SettingReads()
        .read(invertFPanel, PropUtilDeviceOptions(props), &PropUtilDeviceOptions::getInvertFPanel)
        .report("Error retrieving device options invert F panel, code = %x");
}

// This method is static and keeps nothing, so all three settings are read again on each call.
bool SeparationSettings::readResinScramble(const boost::shared_ptr<Properties>& props) {
    // Unreported: any of them unreadable means no scrambling.
    PropUtilDeviceOptions options(props);
    bool enabled = false;
    bool requested = false;
    bool disabled = true;
    SettingReads()
        .read(enabled, options, &PropUtilDeviceOptions::getResinScrambleEnabled)
        .read(requested, options, &PropUtilDeviceOptions::getResinScrambleRequested)
        .read(disabled, options, &PropUtilDeviceOptions::getDisablePrinting);
    // All three conditions are needed: scrambling that is enabled and requested still gives false
    // while printing is disabled.
    return enabled && requested && !disabled;
}
