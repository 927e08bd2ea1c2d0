// SPDX-License-Identifier: Apache-2.0
#include "SeparationSettings.h"

#include "Logging.h"
#include "PropUtilBlackThreshold.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilImageColor.h"
#include "SettingRead.h"

void SeparationSettings::needBlackExtraction(const boost::shared_ptr<Properties>& props,
                                             bool backSide) {
    if (mBlackExtractionRead) {
        return;
    }
    mBlackExtractionRead = true;
    uint32_t code = readSetting(ymcUnderK, [&](bool& out) {
        return PropUtilDeviceOptions(props).getYMCunderK(out, nullptr, backSide);
    });
    if (code != 0) {
        RDF_LOG("Error retrieving device options YMC under K, code = %x", code);
    }

    PropUtilBlackThreshold black(props);
    uint32_t failed = 0;
    auto readThreshold = [&](unsigned& target,
                             uint32_t (PropUtilBlackThreshold::*getter)(unsigned&) const) {
        keepFirstFailure(failed,
                         readSetting(target, [&](unsigned& out) { return (black.*getter)(out); }));
    };
    readThreshold(redThreshold, &PropUtilBlackThreshold::getRedThreshold);
    readThreshold(greenThreshold, &PropUtilBlackThreshold::getGreenThreshold);
    readThreshold(blueThreshold, &PropUtilBlackThreshold::getBlueThreshold);
    if (failed != 0) {
        RDF_LOG("Error retrieving black treshold value, code = %x", failed);
    }
}

void SeparationSettings::needResinDither(const boost::shared_ptr<Properties>& props) {
    if (mResinDitherRead) {
        return;
    }
    mResinDitherRead = true;
    EnumPropertyValue::PropertyValue dither = EnumPropertyValue::Unknown;
    uint32_t code = PropUtilImageColor(props).getResinDither(dither);
    if (code != 0) {
        RDF_LOG("Error retrieving image color resin dithering mode, code = %x", code);
    }
    errorDiffusion = code == 0 && dither == EnumPropertyValue::Photos;
}

void SeparationSettings::needInvertFPanel(const boost::shared_ptr<Properties>& props) {
    if (mInvertFPanelRead) {
        return;
    }
    mInvertFPanelRead = true;
    uint32_t code = readSetting(
        invertFPanel, [&](bool& out) { return PropUtilDeviceOptions(props).getInvertFPanel(out); });
    if (code != 0) {
        RDF_LOG("Error retrieving device options invert F panel, code = %x", code);
    }
}

bool SeparationSettings::readResinScramble(const boost::shared_ptr<Properties>& props) {
    PropUtilDeviceOptions options(props);
    bool enabled = false;
    bool requested = false;
    bool disabled = true;
    return options.getResinScrambleEnabled(enabled) == 0 && enabled &&
           options.getResinScrambleRequested(requested) == 0 && requested &&
           options.getDisablePrinting(disabled) == 0 && !disabled;
}
