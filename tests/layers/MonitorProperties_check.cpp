// SPDX-License-Identifier: Apache-2.0
// Must not compile: the status monitor sees the port layer and the error table, not the core.
#include "Properties.h"
