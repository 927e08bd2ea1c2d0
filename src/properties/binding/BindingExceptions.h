// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <stdexcept>
#include <string>

// Failures of the printer-model data binding. They carry their own message (message()) while
// what() stays fixed, so a caller that only knows standard exceptions maps them to the general
// error code.
namespace altova {

// Every runtime failure of the binding: loading, saving, absent attributes, conversions.
class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message)
        : std::runtime_error("altova::Exception"), mMessage(std::move(message)) {}
    const std::string& message() const { return mMessage; }

private:
    std::string mMessage;
};

// A misuse of the binding by its caller.
class Error : public std::logic_error {
public:
    explicit Error(std::string message)
        : std::logic_error("altova::Error"), mMessage(std::move(message)) {}
    const std::string& message() const { return mMessage; }

private:
    std::string mMessage;
};

// A read that has nothing to read: an absent attribute, or an object over no node.
class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

// A text that cannot be converted to the requested type.
class ConversionException : public Exception {
public:
    using Exception::Exception;
};

class StringParseException : public ConversionException {
public:
    using ConversionException::ConversionException;
};

class OutOfRangeException : public ConversionException {
public:
    using ConversionException::ConversionException;
};

// The document text could not be loaded.
class DataSourceUnavailableException : public Exception {
public:
    using Exception::Exception;
};

// The document could not be serialised.
class DataTargetUnavailableException : public Exception {
public:
    using Exception::Exception;
};

} // namespace altova
