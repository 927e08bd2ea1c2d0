// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

// How a write of the printer stream ended.
enum class WriteEnd {
    Written,   // every byte went out
    Failed,    // a write failed (errno set)
    Cancelled, // the job was cancelled while the bytes went out
};

// Writes size bytes to descriptor, going on after a partial write and after a signal that
// interrupted a write, until all are written or a write fails. With cancelled given, a write that
// a signal interrupted or cut short ends the writing once cancelled() says so: a printer that has
// stopped taking data does not hold up the cancel. What went out is always the first bytes.
WriteEnd writeWhole(int descriptor, const void* bytes, size_t size, bool (*cancelled)());
