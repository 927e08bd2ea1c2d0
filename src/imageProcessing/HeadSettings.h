// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "PropUtilHidden.h"

// Print-head settings that several imaging steps read, each with its report when unreadable.

// The head's line width in dots at 300 dpi (768 when unreadable).
unsigned readPrintLineWidth(const PropUtilHidden& hidden);
// The horizontal resolution (300 when unreadable).
unsigned readResolutionX(const PropUtilHidden& hidden);
