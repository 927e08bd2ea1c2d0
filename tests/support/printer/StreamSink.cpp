// SPDX-License-Identifier: Apache-2.0
#include "StreamSink.h"

StreamSink::StreamSink(const std::string& host, uint16_t port) : LoopbackServer(host, port) {
    // Serving begins only once the sink is constructed, and stop() runs in the destructor before
    // mJobs is destroyed.
    start();
}

StreamSink::~StreamSink() {
    stop();
}

void StreamSink::serve(int connection, unsigned) {
    std::vector<uint8_t> job;
    uint8_t buffer[65536];
    ssize_t n;
    // The loop reads until readSome returns 0 or less, so a job is recorded only once its
    // connection ends, and it can be empty.
    while ((n = readSome(connection, buffer, sizeof buffer)) > 0) {
        job.insert(job.end(), buffer, buffer + n);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mChanged.notify_all();
}

std::vector<std::vector<uint8_t>> StreamSink::jobs() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mJobs;
}

bool StreamSink::waitForJobs(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mMutex);
    // Returns false if fewer than count jobs have arrived within limit; the predicate is checked
    // again on each notify.
    return mChanged.wait_for(lock, limit, [&] { return mJobs.size() >= count; });
}
