// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ErrorDefinition.h"
#include "MagneticEncoder.h"
#include "RdfException.h"
#include "StderrCapture.h"

// This test program's allocations go through a counter that can refuse one chosen allocation, so
// that every allocation the encoder makes can be made to fail in turn.
namespace {

long gLiveAllocations = 0;
int gAllocationsUntilFailure = 0; // 0: never fail; n: the n-th allocation from now fails

// Kept out of line so that the compiler does not pair the free with an inlined operator new.
__attribute__((noinline)) void releaseCounted(void* memory) {
    if (memory != nullptr) {
        --gLiveAllocations;
        std::free(memory);
    }
}

} // namespace

void* operator new(std::size_t size) {
    if (gAllocationsUntilFailure > 0 && --gAllocationsUntilFailure == 0) {
        throw std::bad_alloc();
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    ++gLiveAllocations;
    return memory;
}

void operator delete(void* memory) noexcept {
    releaseCounted(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    releaseCounted(memory);
}

TEST(MagneticEncoderAllocationTest, EveryFailedAllocationGivesBadAllocAndLeavesNothingBehind) {
    const std::string linePrefix = "CRIT: Magnetic track memory allocation error std::bad_alloc, "
                                   "TrackNo: ";
    for (int failing = 1;; ++failing) {
        StderrCapture capture;
        capture.allowErrors();
        const long liveBefore = gLiveAllocations;
        uint32_t code = 0;
        gAllocationsUntilFailure = failing;
        try {
            MagneticEncoder encoder;
        } catch (const RdfException& e) {
            code = e.getErrorCode();
        }
        const bool failed = gAllocationsUntilFailure == 0;
        gAllocationsUntilFailure = 0;
        const long leaked = gLiveAllocations - liveBefore;
        const std::string log = capture.text();
        if (!failed) {
            EXPECT_EQ(code, 0u);
            EXPECT_GT(failing, 6) << "every track allocates";
            break;
        }
        EXPECT_EQ(code, ERROR_BAD_ALLOC.code) << "allocation " << failing;
        EXPECT_EQ(leaked, 0) << "allocation " << failing;
        ASSERT_EQ(log.size(), linePrefix.size() + 2) << log;
        EXPECT_EQ(log.substr(0, linePrefix.size()), linePrefix);
        EXPECT_TRUE(log[linePrefix.size()] >= '0' && log[linePrefix.size()] <= '2') << log;
        EXPECT_EQ(log.back(), '\n');
    }
}
