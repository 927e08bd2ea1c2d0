// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <xercesc/util/PlatformUtils.hpp>

// Keeps the XML library initialised for the life of a test that uses the binding directly.
struct XercesScope {
    XercesScope() { xercesc::XMLPlatformUtils::Initialize(); }
    ~XercesScope() { xercesc::XMLPlatformUtils::Terminate(); }
    XercesScope(const XercesScope&) = delete;
    XercesScope& operator=(const XercesScope&) = delete;
};
