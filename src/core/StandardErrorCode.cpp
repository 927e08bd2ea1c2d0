// SPDX-License-Identifier: Apache-2.0
#include "StandardErrorCode.h"

#include <ios>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "ErrorDefinition.h"

// No tested class derives from another tested one, so the order of the tests does not change the
// answer. A subclass of a tested class, such as std::bad_array_new_length, gets its base's code,
// while a plain std::runtime_error or std::logic_error falls through to ERROR_GENERAL.
uint32_t standardErrorCode(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return ERROR_BAD_ALLOC.code;
    if (dynamic_cast<const std::bad_cast*>(&e))
        return ERROR_BAD_CAST.code;
    if (dynamic_cast<const std::bad_exception*>(&e))
        return ERROR_BAD_EXCEPTION.code;
    if (dynamic_cast<const std::bad_typeid*>(&e))
        return ERROR_BAD_TYPEID.code;
    if (dynamic_cast<const std::domain_error*>(&e))
        return ERROR_DOMAIN.code;
    if (dynamic_cast<const std::invalid_argument*>(&e))
        return ERROR_INVALID_ARGUMENT.code;
    if (dynamic_cast<const std::length_error*>(&e))
        return ERROR_LENGTH.code;
    if (dynamic_cast<const std::out_of_range*>(&e))
        return ERROR_OUT_OF_RANGE.code;
    if (dynamic_cast<const std::overflow_error*>(&e))
        return ERROR_OVERFLOW.code;
    if (dynamic_cast<const std::range_error*>(&e))
        return ERROR_RANGE.code;
    if (dynamic_cast<const std::underflow_error*>(&e))
        return ERROR_UNDERFLOW.code;
    // std::ios_base::failure derives from std::system_error, not from any class tested above, so
    // it always reaches its own test.
    if (dynamic_cast<const std::ios_base::failure*>(&e))
        return ERROR_IOS_BASE_FAILURE.code;
    return ERROR_GENERAL.code;
}
