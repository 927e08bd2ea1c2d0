// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Sleeper.h"

// While it exists the filter's waits are recorded instead of waited; each runs onSleep, which
// gets the number of waits so far, so that a test can change the printer between attempts.
class RecordedSleeps {
public:
    explicit RecordedSleeps(std::function<void(size_t count)> onSleep = nullptr)
        : mOnSleep(std::move(onSleep)) {
        mPrevious = replaceSleep([this](unsigned seconds) {
            mSeconds.push_back(seconds);
            if (mOnSleep) {
                mOnSleep(mSeconds.size());
            }
        });
    }
    ~RecordedSleeps() { replaceSleep(std::move(mPrevious)); }
    RecordedSleeps(const RecordedSleeps&) = delete;
    RecordedSleeps& operator=(const RecordedSleeps&) = delete;

    const std::vector<unsigned>& seconds() const { return mSeconds; }

private:
    std::function<void(size_t)> mOnSleep;
    std::vector<unsigned> mSeconds;
    SleepFunction mPrevious;
};
