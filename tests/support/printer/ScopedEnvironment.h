// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or unsets) one environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    // The old value is copied into mOld before setenv runs, since the string that getenv returns
    // may be overwritten once the variable changes; a null value unsets the variable.
    ScopedEnvironment(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            mOld = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Puts back what was there at construction: the saved value, or no variable at all when
        // there was none then.
        if (mOld) {
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            ::unsetenv(mName.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};
