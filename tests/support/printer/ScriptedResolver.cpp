// SPDX-License-Identifier: Apache-2.0
#include "ScriptedResolver.h"

#include <netdb.h>

#include "TcpAddress.h"

ScriptedResolver::ScriptedResolver() {
    replaceAddressLookup(
        [this](const char* host, const char* port, const addrinfo* hints, addrinfo** found) {
            auto name = mNames.find(host);
            if (name == mNames.end()) {
                return getaddrinfo(host, port, hints, found);
            }
            ++name->second.lookups;
            if (name->second.temporaryFailures > 0) {
                --name->second.temporaryFailures;
                return EAI_AGAIN;
            }
            return getaddrinfo(name->second.address.c_str(), port, hints, found);
        });
}

ScriptedResolver::~ScriptedResolver() {
    replaceAddressLookup(nullptr);
}

void ScriptedResolver::point(const std::string& name, const std::string& address,
                             unsigned temporaryFailures) {
    // Pointing a name again resets both its remaining failures and its lookup count.
    mNames[name] = Name{address, temporaryFailures, 0};
}

unsigned ScriptedResolver::lookups(const std::string& name) const {
    auto found = mNames.find(name);
    return found == mNames.end() ? 0 : found->second.lookups;
}
