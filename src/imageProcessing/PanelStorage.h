// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <vector>

// Recycles the pixel buffers of deleted panels for the panels of the next card side. A side's
// panels are several hundred kilobytes each; memory freshly mapped from the system costs a page
// fault per 4 KiB on first touch, which is far more than clearing a buffer that was used before.
// Panels stay owned as before (side, then ribbon); only their storage outlives them.
namespace PanelStorage {

// A buffer of `size` zero bytes, reusing a kept buffer when one is large enough.
std::vector<unsigned char> take(std::size_t size);

// Keeps a buffer for later, within a bound on what is kept; beyond it (or when keeping it fails)
// the buffer is freed. Never throws.
void give(std::vector<unsigned char>&& buffer) noexcept;

// Frees every kept buffer.
void release();

} // namespace PanelStorage
