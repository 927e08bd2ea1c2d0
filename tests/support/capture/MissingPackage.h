// SPDX-License-Identifier: Apache-2.0
#pragma once

// A test that needs a program or data of a Debian package skips where the package is missing, so
// that ctest run by hand on a bare machine still runs the rest and says what it left out.
// scripts/test.sh installs every package the tests need and sets RDF_TESTS_NEED_EVERY_PACKAGE=1;
// there such a skip fails instead, since it would hide a missing install step.

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

inline bool everyTestPackageRequired() {
    const char* value = std::getenv("RDF_TESTS_NEED_EVERY_PACKAGE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Ends the test as skipped, or as failed where every package is required. The message, streamed
// as with GTEST_SKIP, names the missing package.
#define SKIP_FOR_MISSING_PACKAGE(message)                                                          \
    do {                                                                                           \
        if (everyTestPackageRequired()) {                                                          \
            FAIL() << "a package the tests need is missing: " << message;                          \
        }                                                                                          \
        GTEST_SKIP() << message;                                                                   \
    } while (false)
