// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <thread>
#include <type_traits>
#include <vector>

// Runs work(item) for every item of a table of independent cases, as many at a time as the
// machine has cores, and gives the results in the table's order, for the test to check on its
// own thread. Each case must have its own folders and printers. The first exception a case
// throws is thrown here, once every case has ended.
template <typename Items, typename Work> auto concurrently(const Items& items, Work work) {
    using Result = std::decay_t<decltype(work(*std::begin(items)))>;
    const size_t count = static_cast<size_t>(std::size(items));
    std::vector<Result> results(count);
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    const auto runCases = [&] {
        for (size_t index = next++; index < count; index = next++) {
            try {
                results[index] = work(*std::next(std::begin(items), index));
            } catch (...) {
                failures[index] = std::current_exception();
            }
        }
    };
    const size_t workers =
        std::min<size_t>(count, std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (size_t worker = 0; worker < workers; ++worker) {
        threads.emplace_back(runCases);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return results;
}
