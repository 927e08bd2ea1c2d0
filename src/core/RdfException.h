// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "ErrorDefinition.h"

// The driver core's exception: one error definition's code and message, the message optionally
// completed by an argument in place of its first "%s".
class RdfException : public std::exception {
public:
    explicit RdfException(ErrorDefinition definition);
    RdfException(ErrorDefinition definition, std::string argument);
    ~RdfException() override = default;

    const char* what() const noexcept override { return mMessage.c_str(); }
    uint32_t getErrorCode() const { return mCode; }

    // Maps any standard exception to its error code; unknown kinds give ERROR_GENERAL.
    static uint32_t getErrorCode(const std::exception& e);

private:
    std::string mMessage;
    uint32_t mCode;
};
