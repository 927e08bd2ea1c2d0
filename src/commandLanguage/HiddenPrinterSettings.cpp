// SPDX-License-Identifier: Apache-2.0
#include "HiddenPrinterSettings.h"

#include "PropUtilHidden.h"
#include "SettingReads.h"

void readHiddenPrinterSettings(const PropUtilHidden& hidden, bool& directToCard,
                               unsigned& resolutionX, unsigned& resolutionY,
                               EnumPropertyValue::PropertyValue& laminatorDevice) {
    // Any technology value read other than DirectToCard makes directToCard false.
    EnumPropertyValue::PropertyValue technology = EnumPropertyValue::DirectToCard;
    // All four reads share one SettingReads chain; a failed read leaves only its own target alone
    // while the reads after it still run.
    SettingReads()
        .read(technology, hidden, &PropUtilHidden::getPrinterTechnology)
        .read(resolutionX, hidden, &PropUtilHidden::getResolutionX)
        .read(resolutionY, hidden, &PropUtilHidden::getResolutionY)
        .read(laminatorDevice, hidden, &PropUtilHidden::getLaminatorDevice);
    directToCard = technology == EnumPropertyValue::DirectToCard;
}
