// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

// A private directory under /tmp for one test, removed with everything in it.
class TemporaryDirectory {
public:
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

    // Writes a file at a path relative to the directory, making the folders on the way; gives
    // its full path.
    std::string write(const std::string& relativePath, const std::string& content) const {
        std::filesystem::path full = std::filesystem::path(mPath) / relativePath;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary);
        out << content;
        return full.string();
    }

private:
    std::string mPath;
};
