// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

// Fills the buffer from the operating system's random source. Throws RdfException(ERROR_GENERAL)
// when the source cannot deliver.
void fillFromSystemRandom(unsigned char* buffer, size_t size);
