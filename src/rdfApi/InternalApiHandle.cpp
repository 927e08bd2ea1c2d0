// SPDX-License-Identifier: Apache-2.0
#include "InternalApiHandle.h"

#include <unordered_set>

namespace {

// A function-local static, so the set is built on first use, before any registration; it stores
// pointers only and owns no record.
std::unordered_set<const InternalApiHandle*>& liveHandles() {
    static std::unordered_set<const InternalApiHandle*> handles;
    return handles;
}

} // namespace

void registerApiHandle(const InternalApiHandle* handle) {
    liveHandles().insert(handle);
}

void unregisterApiHandle(const InternalApiHandle* handle) {
    liveHandles().erase(handle);
}

bool isRegisteredApiHandle(const InternalApiHandle* handle) {
    // The set keeps each pointer once, so count is 0 or 1, and registering a pointer twice adds
    // nothing.
    return liveHandles().count(handle) != 0;
}

bool checkHandle(const InternalApiHandle* handle) {
    return handle != nullptr && isRegisteredApiHandle(handle) &&
           handle->guard1 == InternalApiHandle::kGuard &&
           handle->guard2 == InternalApiHandle::kGuard;
}
