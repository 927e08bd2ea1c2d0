// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// A private directory under /tmp for one test, removed with everything in it.
class TemporaryDirectory {
public:
    // mkdtemp replaces the XXXXXX in place and creates the directory readable only by its owner.
    // If it fails, mPath stays empty and the destructor removes nothing. Copying is deleted so
    // that only one object removes the directory.
    TemporaryDirectory() {
        char pattern[] = "/tmp/cardweave-test-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            mPath = pattern;
        }
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!mPath.empty()) {
            std::filesystem::remove_all(mPath, ignored);
        }
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};
