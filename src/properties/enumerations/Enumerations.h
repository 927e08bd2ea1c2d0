// SPDX-License-Identifier: Apache-2.0
#pragma once

// The whole vocabulary of the driver core in one include.
#include "EnumCardType.h"
#include "EnumCategory.h"
#include "EnumLamination.h"
#include "EnumPanel.h"
#include "EnumProperty.h"
#include "EnumPropertyValue.h"
#include "EnumPropertyValueType.h"
#include "EnumRibbon.h"
