#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RdfException.h"

// What a call that should fail with RdfException did: whether it threw one, its code and text,
// and everything it wrote to standard error (the log lines) on the way.
struct CaughtError {
    bool thrown = false;
    uint32_t code = 0;
    std::string message;
    std::string log;
};

template <class Call> CaughtError catchRdfError(Call&& call) {
    CaughtError caught;
    testing::internal::CaptureStderr();
    try {
        call();
    } catch (const RdfException& e) {
        caught.thrown = true;
        caught.code = e.getErrorCode();
        caught.message = e.what();
    } catch (...) {
        caught.log = testing::internal::GetCapturedStderr();
        throw;
    }
    caught.log = testing::internal::GetCapturedStderr();
    return caught;
}
