// SPDX-License-Identifier: Apache-2.0
#include "PanelLine.h"

#include <cstring>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

// A zero or negative width returns 0 before the buffer is examined, so a null buffer then passes.
int copyLineData(const unsigned char* line, int width, unsigned char* buffer, int size) {
    if (width <= 0) {
        return 0;
    }
    if (buffer == nullptr || size < width) {
        RDF_LOG("Buffer too small, size needed = %i", width);
        throw RdfException(ERROR_BUFFER_TOO_SMALL);
    }
    std::memcpy(buffer, line, static_cast<size_t>(width));
    return width;
}

// The width is checked before the size_t conversion, so a negative width never becomes a huge
// allocation; every pixel starts at 0.
PanelLine::PanelLine(int width, int blankThreshold)
    : mLineSize(width), mPixels(), mBlank(true), mBlankThreshold(blankThreshold) {
    if (width < 0) {
        RDF_LOG("Line width = %i", width);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    mPixels.assign(static_cast<size_t>(width), 0);
}
