// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>

// Where the resin-scramble patterns draw their randomness from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next random byte, every value equally likely. Throws std::system_error when no
    // randomness can be had.
    virtual unsigned char nextByte() = 0;
};

// The operating system's random source (getrandom), read a block at a time.
class SystemRandomSource : public RandomSource {
public:
    unsigned char nextByte() override;

private:
    void refill();

    std::array<unsigned char, 4096> mBuffer{};
    size_t mNext = sizeof(mBuffer);
};

// A value from low to high (inclusive), each of the high - low + 1 values equally likely; at most
// 256 values.
int getRandomValue(RandomSource& source, int low, int high);
