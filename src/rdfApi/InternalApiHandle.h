// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

class RDFApi;

// The record an RDF API handle points to: the API object between two guard words.
struct InternalApiHandle {
    static constexpr uint32_t kGuard = 0x52444648u; // "RDFH"

    uint32_t guard1;
    RDFApi* api;
    uint32_t guard2;
};

// Live handles. A pointer is only dereferenced once it is known to be one of them, so a freed
// or foreign pointer is rejected without reading its memory.
void registerApiHandle(const InternalApiHandle* handle);
void unregisterApiHandle(const InternalApiHandle* handle);
bool isRegisteredApiHandle(const InternalApiHandle* handle);

// A registered handle whose guard words are intact.
bool checkHandle(const InternalApiHandle* handle);
