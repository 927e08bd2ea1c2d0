// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "EnumPropertyValue.h"

class PropUtilHidden;

// The printer's technology, image resolution and laminator, which the job sections and the panel
// sections both follow. Settings that cannot be read keep the values their targets hold, without
// a report; an unreadable technology counts as direct to card.
void readHiddenPrinterSettings(const PropUtilHidden& hidden, bool& directToCard,
                               unsigned& resolutionX, unsigned& resolutionY,
                               EnumPropertyValue::PropertyValue& laminatorDevice);
