// SPDX-License-Identifier: Apache-2.0
#include "RdfException.h"

#include "StandardErrorCode.h"

RdfException::RdfException(ErrorDefinition definition)
    : mMessage(definition.message), mCode(definition.code) {}

RdfException::RdfException(ErrorDefinition definition, std::string argument)
    : RdfException(definition) {
    // Any non-empty argument takes the placeholder's place, with its text up to its first NUL.
    std::string::size_type pos = mMessage.find("%s");
    if (pos != std::string::npos && !argument.empty()) {
        mMessage.replace(pos, 2, argument.c_str());
    }
}

uint32_t RdfException::getErrorCode(const std::exception& e) {
    if (auto* rdf = dynamic_cast<const RdfException*>(&e)) {
        return rdf->getErrorCode();
    }
    return standardErrorCode(e);
}
