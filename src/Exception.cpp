/*
 * Turns exceptions into numeric error codes: an Exception built from an ErrorDefinition keeps that
 * definition's message and code, and the static getErrorCode returns that code for an Exception,
 * or for a standard exception the code of the ErrorDefinition matching its type, and ERROR_GENERAL
 * for any other.
 */
#include "Exception.h"

#include <ios>
#include <new>
#include <stdexcept>
#include <typeinfo>

Exception::Exception(ErrorDefinition definition)
    : mMessage(definition.message), mCode(definition.code) {}

namespace {

// The definition's code is cast to int, the type getErrorCode returns.
int codeOf(const ErrorDefinition& definition) {
    return static_cast<int>(definition.code);
}

} // namespace

int Exception::getErrorCode(const std::exception& e) {
    // An Exception is tested first, so its own code wins over any standard type it may also derive
    // from; a plain std::runtime_error or std::logic_error matches none of the listed types and
    // gets ERROR_GENERAL.
    if (auto* own = dynamic_cast<const Exception*>(&e)) {
        return own->getErrorCode();
    }
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return codeOf(ERROR_BAD_ALLOC);
    if (dynamic_cast<const std::bad_cast*>(&e))
        return codeOf(ERROR_BAD_CAST);
    if (dynamic_cast<const std::bad_exception*>(&e))
        return codeOf(ERROR_BAD_EXCEPTION);
    if (dynamic_cast<const std::bad_typeid*>(&e))
        return codeOf(ERROR_BAD_TYPEID);
    if (dynamic_cast<const std::domain_error*>(&e))
        return codeOf(ERROR_DOMAIN);
    if (dynamic_cast<const std::invalid_argument*>(&e))
        return codeOf(ERROR_INVALID_ARGUMENT);
    if (dynamic_cast<const std::length_error*>(&e))
        return codeOf(ERROR_LENGTH);
    if (dynamic_cast<const std::out_of_range*>(&e))
        return codeOf(ERROR_OUT_OF_RANGE);
    if (dynamic_cast<const std::overflow_error*>(&e))
        return codeOf(ERROR_OVERFLOW);
    if (dynamic_cast<const std::range_error*>(&e))
        return codeOf(ERROR_RANGE);
    if (dynamic_cast<const std::underflow_error*>(&e))
        return codeOf(ERROR_UNDERFLOW);
    if (dynamic_cast<const std::ios_base::failure*>(&e))
        return codeOf(ERROR_IOS_BASE_FAILURE);
    return codeOf(ERROR_GENERAL);
}
