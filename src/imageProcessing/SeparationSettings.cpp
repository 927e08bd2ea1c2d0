#include "SeparationSettings.h"

#include "Logging.h"
#include "PropUtilBlackThreshold.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilImageColor.h"
#include "SettingRead.h"

SeparationSettings SeparationSettings::read(const boost::shared_ptr<Properties>& props,
                                            bool backSide) {
    SeparationSettings settings;
    PropUtilDeviceOptions options(props);

    uint32_t code = readSetting(settings.ymcUnderK, [&](bool& out) {
        return options.getYMCunderK(out, nullptr, backSide);
    });
    if (code != 0) {
        RDF_LOG("Error retrieving device options YMC under K, code = %x", code);
    }

    PropUtilBlackThreshold black(props);
    uint32_t failed = 0;
    auto readThreshold = [&](unsigned& target,
                             uint32_t (PropUtilBlackThreshold::*getter)(unsigned&) const) {
        uint32_t readCode =
            readSetting(target, [&](unsigned& out) { return (black.*getter)(out); });
        if (failed == 0) {
            failed = readCode;
        }
    };
    readThreshold(settings.redThreshold, &PropUtilBlackThreshold::getRedThreshold);
    readThreshold(settings.greenThreshold, &PropUtilBlackThreshold::getGreenThreshold);
    readThreshold(settings.blueThreshold, &PropUtilBlackThreshold::getBlueThreshold);
    if (failed != 0) {
        RDF_LOG("Error retrieving black treshold value, code = %x", failed);
    }

    EnumPropertyValue::PropertyValue dither = EnumPropertyValue::Unknown;
    code = PropUtilImageColor(props).getResinDither(dither);
    if (code != 0) {
        RDF_LOG("Error retrieving image color resin dithering mode, code = %x", code);
    }
    settings.errorDiffusion = code == 0 && dither == EnumPropertyValue::Photos;

    code =
        readSetting(settings.invertFPanel, [&](bool& out) { return options.getInvertFPanel(out); });
    if (code != 0) {
        RDF_LOG("Error retrieving device options invert F panel, code = %x", code);
    }

    settings.resinScramble = readResinScramble(props);
    return settings;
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
