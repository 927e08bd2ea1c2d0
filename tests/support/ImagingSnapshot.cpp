// SPDX-License-Identifier: Apache-2.0
#include "ImagingSnapshot.h"

// Builds a snapshot named "Imaging" from the model document. Only card and ribbon come from the
// arguments; every other value is fixed. The three lumin levels 77, 151 and 28 sum to 256.
SnapshotBuilder imagingSnapshot(const std::string& xml, const std::string& ribbon,
                                const std::string& card) {
    using C = EnumCategory::Category;
    using P = EnumProperty::Property;
    SnapshotBuilder snapshot("Imaging", xml);
    // Each set call returns the builder, so the settings chain in one expression. The value types
    // differ by setting: unsigned literals, plain ints, bools and strings.
    snapshot.set(C::Card, P::Size, card)
        .set(C::DeviceOptions, P::RibbonType, ribbon)
        .set(C::Hidden, P::ResolutionX, 300u)
        .set(C::Hidden, P::ResolutionY, 300u)
        .set(C::Hidden, P::PrintLineWidthStandard, 48u)
        .set(C::Hidden, P::PrintLineRightOverhang, 2u)
        .set(C::Hidden, P::LuminLevelRed, 77u)
        .set(C::Hidden, P::LuminLevelGreen, 151u)
        .set(C::Hidden, P::LuminLevelBlue, 28u)
        .set(C::ImagePosition, P::Vertical, 0)
        .set(C::DeviceOptions, P::DualSided, false)
        .set(C::DeviceOptions, P::BackOnFront, false)
        .set(C::DeviceOptions, P::SplitRibbon, false)
        .set(C::DeviceOptions, P::WriteOnly, false)
        .set(C::DeviceOptions, P::InvertFPanel, false)
        .set(C::DeviceOptions, P::ResinScramble, false)
        .set(C::DeviceOptions, P::DisablePrinting, false)
        .set(C::DeviceOptions, P::ExclusionAreaFront, "PrintAndOverlay")
        .set(C::DeviceOptions, P::ExclusionAreaBack, "PrintAndOverlay")
        .set(C::DeviceOptions, P::YMCunderKFront, true)
        .set(C::DeviceOptions, P::YMCunderKBack, true)
        .set(C::WhiteLevel, P::Red, 255u)
        .set(C::WhiteLevel, P::Green, 255u)
        .set(C::WhiteLevel, P::Blue, 255u)
        .set(C::BlackThreshold, P::Red, 2u)
        .set(C::BlackThreshold, P::Green, 2u)
        .set(C::BlackThreshold, P::Blue, 2u)
        .set(C::ImageColor, P::ResinDither, "Graphics")
        .set(C::ImageColor, P::Sharpness, 50)
        .set(C::ImageColor, P::Contrast, 0)
        .set(C::ImageColor, P::Gamma, 0)
        .set(C::ImageColor, P::BalanceYellow, 0)
        .set(C::ImageColor, P::BalanceMagenta, 0)
        .set(C::ImageColor, P::BalanceCyan, 0);
    // Returned by value, so a test can change single settings with set() before using it.
    return snapshot;
}

// `prop` is a local Prop, so setEnabled by itself changes only that object. The change reaches
// `props` through setProperty. The property must already be held, since it is first read with
// getProperty.
void setPropertyEnabled(const boost::shared_ptr<Properties>& props, EnumCategory::Category category,
                        EnumProperty::Property property, bool enabled) {
    Prop prop = props->getProperty(category, property);
    prop.setEnabled(enabled);
    props->setProperty(prop);
}
