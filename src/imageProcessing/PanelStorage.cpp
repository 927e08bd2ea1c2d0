// SPDX-License-Identifier: Apache-2.0
#include "PanelStorage.h"

#include <mutex>
#include <utility>

namespace {

// Enough for both sides of a card with every panel and mask, at the highest resolution.
constexpr std::size_t kMaxBuffers = 32;
constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

struct Pool {
    std::mutex lock;
    std::vector<std::vector<unsigned char>> buffers;
    std::size_t bytes = 0;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

} // namespace

namespace PanelStorage {

std::vector<unsigned char> take(std::size_t size) {
    std::vector<unsigned char> buffer;
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> guard(p.lock);
        // The smallest kept buffer that holds `size`.
        std::size_t best = p.buffers.size();
        for (std::size_t i = 0; i < p.buffers.size(); ++i) {
            std::size_t capacity = p.buffers[i].capacity();
            if (capacity >= size &&
                (best == p.buffers.size() || capacity < p.buffers[best].capacity())) {
                best = i;
            }
        }
        if (best != p.buffers.size()) {
            buffer = std::move(p.buffers[best]);
            p.buffers.erase(p.buffers.begin() + static_cast<std::ptrdiff_t>(best));
            p.bytes -= buffer.capacity();
        }
    }
    buffer.assign(size, 0);
    return buffer;
}

void give(std::vector<unsigned char>&& buffer) noexcept {
    std::vector<unsigned char> kept = std::move(buffer);
    if (kept.capacity() == 0) {
        return;
    }
    // Called from destructors: a buffer that cannot be kept is simply freed.
    try {
        Pool& p = pool();
        std::lock_guard<std::mutex> guard(p.lock);
        if (p.buffers.size() < kMaxBuffers && p.bytes + kept.capacity() <= kMaxBytes) {
            p.buffers.push_back(std::move(kept));
            p.bytes += p.buffers.back().capacity();
        }
    } catch (...) {
    }
}

void release() {
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.lock);
    p.buffers.clear();
    p.bytes = 0;
}

} // namespace PanelStorage
