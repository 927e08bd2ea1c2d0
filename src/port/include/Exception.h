// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "ErrorDefinition.h"

// The port layer's exception: the code and text of one error definition. Kept apart from the
// core's exception so that the port layer and the status monitor need only the error table.
class Exception : public std::exception {
public:
    explicit Exception(ErrorDefinition definition);
    ~Exception() override = default;

    const char* what() const noexcept override { return mMessage.c_str(); }
    int getErrorCode() const { return static_cast<int>(mCode); }

    // The error code for any standard exception; kinds without a code of their own (a plain
    // runtime error among them) give ERROR_GENERAL.
    static int getErrorCode(const std::exception& e);

private:
    std::string mMessage;
    uint32_t mCode;
};
