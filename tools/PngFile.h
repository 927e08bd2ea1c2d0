// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit grey picture as a PNG file; false when the file cannot be written.
bool writeGreyPng(const std::string& path, unsigned width,
                  const std::vector<std::vector<uint8_t>>& rows);
