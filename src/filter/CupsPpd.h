// SPDX-License-Identifier: Apache-2.0
#pragma once

// The CUPS PPD interface. CUPS marks it deprecated, yet a raster filter still reads its queue's
// options and attributes through it; a file that includes this header uses it on purpose.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <cups/cups.h>
#include <cups/ppd.h>
