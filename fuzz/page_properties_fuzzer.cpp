// SPDX-License-Identifier: Apache-2.0
// The page-property XML laid over a page through RdfStartPage, on a model of the shipped
// printer-model description, in a one-page job.
// Input: the model's name, a line break, the page-property document.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "OnePageJob.h"
#include "Rdf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string models = dataFileText("printer-models.xml");
    NamedText input = splitFirstLine(data, size);
    InternalApiHandle* handle = nullptr;
    if (RdfCreateHandle(&handle, models.c_str(), input.name.c_str()) != 0) {
        return 0;
    }
    runOnePageJob(handle, input.text.c_str());
    RdfDestroyHandle(handle);
    return 0;
}
