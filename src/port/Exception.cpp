// SPDX-License-Identifier: Apache-2.0
#include "Exception.h"

#include "StandardErrorCode.h"

Exception::Exception(ErrorDefinition definition)
    : mMessage(definition.message), mCode(definition.code) {}

// Codes of this project's own Exception come from the exception; any other std::exception is
// mapped by standardErrorCode.
int Exception::getErrorCode(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e)) {
        return own->getErrorCode();
    }
    return static_cast<int>(standardErrorCode(e));
}
