// SPDX-License-Identifier: Apache-2.0
#include "PanelSupport.h"

// The id, colour, composition, options and length start neutral until the ribbon reader fills them
// in.
PanelSupport::PanelSupport()
    : mDeviceId(0), mColor(EnumPanelColor::Unknown), mComposition(EnumPanelComposition::Unknown),
      mPanelLength(0.0) {}

EnumPanelOption::PanelOption PanelSupport::getOption(unsigned long index) const {
    return mOptions.at(index);
}
