// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

// A fuzz input of the form "name\ntext": the printer model's name on the first line, the
// document after it. Without a line break the whole input is the name and the text is empty.
struct NamedText {
    std::string name;
    std::string text;
};

inline NamedText splitFirstLine(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t end = input.find('\n');
    if (end == std::string::npos) {
        return {input, ""};
    }
    return {input.substr(0, end), input.substr(end + 1)};
}

// The whole text of a file shipped in data/; empty when it cannot be read.
inline std::string dataFileText(const std::string& name) {
    std::ifstream in(std::string(RDF_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
