// SPDX-License-Identifier: Apache-2.0
#include "RasterInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kReadSize = 65536;
// The library fills its buffer with reads of at least this many bytes; every other read asks
// for exactly what it needs.
constexpr size_t kLibraryBufferFill = 65536;

} // namespace

int openRasterDocument(const char* path) {
    // Close-on-exec: the status monitor has no business with the job's document.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

RasterInput::RasterInput(int descriptor) : mDescriptor(descriptor), mBuffer(kReadSize) {
    mRaster = cupsRasterOpenIO(read, this, CUPS_RASTER_READ);
}

RasterInput::~RasterInput() {
    if (mRaster != nullptr) {
        cupsRasterClose(mRaster);
    }
}

bool RasterInput::fill() {
    if (mEnded) {
        return false;
    }
    ssize_t count;
    do {
        count = ::read(mDescriptor, mBuffer.data(), mBuffer.size());
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        // A failed read ends the input as well: what follows cannot be read.
        mEnded = true;
        return false;
    }
    mAt = 0;
    mEnd = static_cast<size_t>(count);
    return true;
}

ssize_t RasterInput::read(void* context, unsigned char* buffer, size_t length) {
    auto* self = static_cast<RasterInput*>(context);
    if (self->mAt == self->mEnd && !self->fill()) {
        return 0;
    }
    const size_t wanted = length >= kLibraryBufferFill ? 1 : length;
    const size_t count = std::min(wanted, self->mEnd - self->mAt);
    std::memcpy(buffer, self->mBuffer.data() + self->mAt, count);
    self->mAt += count;
    self->mTaken += count;
    return static_cast<ssize_t>(count);
}
