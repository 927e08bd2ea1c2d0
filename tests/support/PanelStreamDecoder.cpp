// SPDX-License-Identifier: Apache-2.0
#include "PanelStreamDecoder.h"

#include <string>

namespace cmdstream {

namespace {

// Decodes panel sections. decodeLine expands one run-length coded line, and lineRecordSizer uses
// it to find where a line record ends, since that record's length field is 0. decodePanels
// attaches each line record to the latest panel header, then checks each panel's announced line
// count. The retransfer flag sets the record header size in both places.
constexpr uint32_t kPanelHeaderSection = 15;
constexpr uint32_t kLineRecordSection = 16;

// Record header: a 2-byte repeat count, plus the two bytes 1, 0 for retransfer printers.
size_t recordHeaderFields(bool retransfer) {
    return retransfer ? 4 : 2;
}

} // namespace

Bytes decodeLine(const uint8_t* code, size_t available, size_t width, size_t* consumed) {
    Bytes line;
    line.reserve(width);
    size_t at = 0;
    while (line.size() < width) {
        if (at >= available) {
            throw StreamFormatError("line code ends after " + std::to_string(line.size()) + " of " +
                                    std::to_string(width) + " bytes");
        }
        const uint8_t control = code[at++];
        // A control byte below 128 is a run: control 3 followed by 0xFF gives four 0xFF bytes.
        if (control < 128) {
            if (at >= available) {
                throw StreamFormatError("run without its byte");
            }
            line.insert(line.end(), control + 1u, code[at++]);
        } else {
            // A control byte of 128 or more starts a literal group: 0x80 copies 1 byte, 0xFF
            // copies 128.
            const size_t count = control - 127u;
            if (available - at < count) {
                throw StreamFormatError("literal group runs past the code");
            }
            line.insert(line.end(), code + at, code + at + count);
            at += count;
        }
    }
    // A run can overshoot the width: at 8 of 10 bytes, control 4 adds 5 bytes and reaches 13.
    if (line.size() != width) {
        throw StreamFormatError("line code overshoots the width: " + std::to_string(line.size()));
    }
    *consumed = at;
    return line;
}

SectionSizer lineRecordSizer(bool retransfer, size_t lineWidth) {
    return [retransfer, lineWidth](uint32_t lengthField, const uint8_t* body, size_t available) {
        if (lengthField != 0) {
            throw StreamFormatError("line record with length field " + std::to_string(lengthField));
        }
        const size_t fields = recordHeaderFields(retransfer);
        if (available < fields) {
            throw StreamFormatError("truncated line record header");
        }
        size_t consumed = 0;
        decodeLine(body + fields, available - fields, lineWidth, &consumed);
        // The section body length is the header fields plus the code bytes used; the decoded line
        // itself is discarded here.
        return fields + consumed;
    };
}

std::map<uint32_t, SectionSizer> jobSectionSizers(bool retransfer, size_t lineWidth) {
    return {{kLineRecordSection, lineRecordSizer(retransfer, lineWidth)}};
}

std::vector<DecodedPanel> decodePanels(const std::vector<Section>& sections, bool retransfer,
                                       size_t lineWidth) {
    std::vector<DecodedPanel> panels;
    bool inPanel = false;
    const size_t fields = recordHeaderFields(retransfer);
    for (const Section& section : sections) {
        if (section.id == kPanelHeaderSection) {
            // The payload is 22 bytes: a leading 16, then u16 fields at offsets 2 to 12 and a u32
            // byte count at 14.
            if (section.length != 22 || section.payload.size() != 22) {
                throw StreamFormatError("panel header of " + std::to_string(section.length));
            }
            const uint8_t* p = section.payload.data();
            if (readU16LE(p) != 16) {
                throw StreamFormatError("panel header without its leading 16");
            }
            DecodedPanel panel;
            panel.panelIndex = readU16LE(p + 2);
            panel.side = readU16LE(p + 4);
            panel.panelId = readU16LE(p + 6);
            panel.heatCode = readU16LE(p + 8);
            panel.topOfForm = readU16LE(p + 10);
            panel.lineCount = readU16LE(p + 12);
            panel.byteCount = readU32LE(p + 14);
            panels.push_back(std::move(panel));
            inPanel = true;
        } else if (section.id == kLineRecordSection) {
            if (!inPanel) {
                throw StreamFormatError("line record outside a panel");
            }
            DecodedPanel& panel = panels.back();
            const uint8_t* p = section.payload.data();
            const uint16_t run = readU16LE(p);
            // A record stands for 1 to 256 identical lines.
            if (run == 0 || run > 256) {
                throw StreamFormatError("line record standing for " + std::to_string(run));
            }
            if (retransfer && (p[2] != 1 || p[3] != 0)) {
                throw StreamFormatError("retransfer line record without 1, 0");
            }
            size_t consumed = 0;
            Bytes line =
                decodeLine(p + fields, section.payload.size() - fields, lineWidth, &consumed);
            panel.lines.insert(panel.lines.end(), run, line);
            panel.recordRuns.push_back(run);
            // The 8-byte section header is counted too, so a direct-to-card record with 40 code
            // bytes adds 50.
            panel.codedSize += 8 + fields + consumed;
        } else {
            // Any other section closes the panel, so a line record after it throws.
            inPanel = false;
        }
    }
    for (const DecodedPanel& panel : panels) {
        // A panel announcing 100 lines must carry records whose runs add up to 100.
        if (panel.lines.size() != panel.lineCount) {
            throw StreamFormatError("panel announces " + std::to_string(panel.lineCount) +
                                    " lines but carries " + std::to_string(panel.lines.size()));
        }
    }
    return panels;
}

} // namespace cmdstream
