// SPDX-License-Identifier: Apache-2.0
// Must not compile: the imaging layer is hidden from the front end behind the flat API.
#include "PanelSet.h"
