// SPDX-License-Identifier: Apache-2.0
#include "RandomSource.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

unsigned char SystemRandomSource::nextByte() {
    // mNext starts at the buffer's size, so the first call fills the buffer. Each fill then serves
    // 4096 bytes.
    if (mNext == mBuffer.size()) {
        refill();
    }
    return mBuffer[mNext++];
}

void SystemRandomSource::refill() {
    size_t filled = 0;
    // getrandom may return fewer bytes than asked for, or be interrupted, so the loop runs until
    // the block is full. A throw leaves mNext unchanged, so the next call tries to fill the buffer
    // again.
    while (filled < mBuffer.size()) {
        const ssize_t got = getrandom(mBuffer.data() + filled, mBuffer.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<size_t>(got);
    }
    mNext = 0;
}

int getRandomValue(RandomSource& source, int low, int high) {
    const unsigned count = static_cast<unsigned>(high - low) + 1;
    // high < low is refused here even though count has already wrapped. For example, low 1 and
    // high 0 give count 0.
    if (high < low || count > 256) {
        throw std::invalid_argument("getRandomValue: range of 1 to 256 values expected");
    }
    // Bytes from the largest multiple of count on would favour the low values: drawn again.
    const unsigned limit = 256 - 256 % count;
    // For 1 to 6, count is 6 and limit is 252, so bytes 252 to 255 are drawn again. With 256
    // values, no byte is drawn again.
    unsigned byte = source.nextByte();
    while (byte >= limit) {
        byte = source.nextByte();
    }
    return low + static_cast<int>(byte % count);
}
