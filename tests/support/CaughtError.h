// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RdfException.h"
#include "StderrCapture.h"

// What a call that should fail with RdfException did: whether it threw one, its code and text,
// and everything it wrote to standard error (the log lines) on the way, which the caller checks.
struct CaughtError {
    bool thrown = false;
    uint32_t code = 0;
    std::string message;
    std::string log;
};

template <class Call> CaughtError catchRdfError(Call&& call) {
    CaughtError caught;
    StderrCapture capture;
    capture.allowErrors();
    try {
        call();
    } catch (const RdfException& e) {
        caught.thrown = true;
        caught.code = e.getErrorCode();
        caught.message = e.what();
    }
    caught.log = capture.text();
    return caught;
}
