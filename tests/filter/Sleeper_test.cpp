// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "RecordedSleeps.h"
#include "Sleeper.h"

TEST(Sleeper, AReplacementTakesEveryWaitUntilTheRealOneIsBack) {
    std::vector<unsigned> outer;
    SleepFunction before = replaceSleep([&](unsigned seconds) { outer.push_back(seconds); });
    EXPECT_FALSE(before);
    {
        RecordedSleeps inner;
        sleepSeconds(5);
        sleepSeconds(1);
        EXPECT_EQ((std::vector<unsigned>{5, 1}), inner.seconds());
    }
    // The recorder put the replacement before it back.
    sleepSeconds(2);
    EXPECT_EQ(std::vector<unsigned>{2}, outer);
    EXPECT_TRUE(replaceSleep(nullptr));
    // The real wait again: nothing is recorded (a wait of no seconds keeps the test quick).
    auto start = std::chrono::steady_clock::now();
    sleepSeconds(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(std::vector<unsigned>{2}, outer);
}
