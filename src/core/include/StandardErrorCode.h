// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <exception>

// The error code of a standard-library exception, by its kind; every other kind (a plain
// runtime or logic error, an exception of another layer) gives ERROR_GENERAL. Both exception
// classes of the driver test their own class first and then ask this.
uint32_t standardErrorCode(const std::exception& e);
