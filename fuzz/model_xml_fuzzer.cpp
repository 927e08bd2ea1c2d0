// SPDX-License-Identifier: Apache-2.0
// The printer-model XML as the front end hands it to the core: the document through
// RdfCreateHandle, then a one-page job on the model it selected.
// Input: the model's name, a line break, the document.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "OnePageJob.h"
#include "Rdf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NamedText input = splitFirstLine(data, size);
    InternalApiHandle* handle = nullptr;
    if (RdfCreateHandle(&handle, input.text.c_str(), input.name.c_str()) != 0) {
        return 0;
    }
    runOnePageJob(handle, nullptr);
    RdfDestroyHandle(handle);
    return 0;
}
