// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PanelStreamDecoder.h"

// A whole printer stream read back: its cards, their panels as bitmaps, and the magnetic
// tracks, in the terms a user checks a job by. Throws cmdstream::StreamFormatError when the
// stream does not decode.
namespace cmdstream {

struct JobSummary {
    size_t streamBytes = 0;
    size_t packets = 0;
    bool encrypted = false;
    unsigned cards = 0;          // job-information sections: one per card
    unsigned lineWidth = 0;      // bytes per panel line (768 at 300 dpi, 1536 at 600 dpi)
    bool retransfer = false;     // the job information's printer kind
    unsigned magneticTracks = 0; // track records (section 10)
    std::vector<DecodedPanel> panels;
    std::vector<uint32_t> sectionIds; // in order, each run of line records once
};

JobSummary summarizeJob(const Bytes& stream);

// Several lines of text: the counts and one line per panel.
std::string describeJob(const JobSummary& job);

} // namespace cmdstream
