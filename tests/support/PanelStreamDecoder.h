// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "CommandStreamDecoder.h"

// Reads the panel sections of a command stream back into bitmaps: each panel header (section
// 15) and the line records (section 16) that follow it, decoded as the printer decodes them.
namespace cmdstream {

// Decodes one run-length coded line of `width` bytes from `code` (at most `available` bytes).
// Stores the number of code bytes used in *consumed. Throws StreamFormatError when the code
// runs out or overshoots the width.
Bytes decodeLine(const uint8_t* code, size_t available, size_t width, size_t* consumed);

// Sizer for section 16 (whose length field is 0): header fields and one coded line.
SectionSizer lineRecordSizer(bool retransfer, size_t lineWidth);

// Section sizers for a whole job stream.
std::map<uint32_t, SectionSizer> jobSectionSizers(bool retransfer, size_t lineWidth);

struct DecodedPanel {
    uint16_t panelIndex = 0;
    uint16_t side = 0;
    uint16_t panelId = 0;
    uint16_t heatCode = 0;
    uint16_t topOfForm = 0;
    uint16_t lineCount = 0;
    uint32_t byteCount = 0;
    std::vector<Bytes> lines;         // every line, repeats expanded
    std::vector<uint16_t> recordRuns; // lines per record, in order
    size_t codedSize = 0;             // sum over records of header + coded bytes
};

// The panels of a section list, in order. Throws StreamFormatError when records do not follow
// a header or a header's line count disagrees with its records.
std::vector<DecodedPanel> decodePanels(const std::vector<Section>& sections, bool retransfer,
                                       size_t lineWidth);

} // namespace cmdstream
