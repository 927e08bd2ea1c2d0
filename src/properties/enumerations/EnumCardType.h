// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Names of the card stocks. Kept with the vocabulary; nothing converts them.
extern const std::string gEnumCardTypeStrings[17];
