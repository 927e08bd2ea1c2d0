// SPDX-License-Identifier: Apache-2.0
#include "JobSummary.h"

#include <sstream>

namespace cmdstream {

namespace {

// Reads a printer stream back into a JobSummary and renders it as text. summarizeJob decodes the
// packets, joins their payloads and reads the job information first, because the line-record
// sizers and the panel decoder both need its line width and printer kind. It then splits the
// sections, counts and lists them, and decodes the panels with those same two values. describeJob
// only formats a finished summary.
constexpr uint32_t kJobInformation = 1;
constexpr uint32_t kMagneticTrack = 10;
constexpr uint32_t kPanelHeader = 15;
constexpr uint32_t kLineRecord = 16;
constexpr size_t kSectionHeader = 8;
// Field offsets are counted from the section start and converted to body offsets: line width at 22
// (body 14), retransfer flag at 38 (body 30).
constexpr size_t kLineWidthField = 22 - kSectionHeader;
constexpr size_t kRetransferField = 38 - kSectionHeader;

// The job information comes before any line record, whose size needs it; so the sections up to
// the first panel are walked by their length fields alone.
void readJobInformation(const Bytes& sections, JobSummary& job) {
    size_t at = 0;
    while (at + kSectionHeader <= sections.size()) {
        const uint32_t id = readU32LE(&sections[at]);
        const uint32_t length = readU32LE(&sections[at + 4]);
        if (id == kPanelHeader || id == kLineRecord) {
            break;
        }
        // The check is against the end of the whole stream: a section starting at 0 needs 40 bytes
        // present. A shorter job-information section is skipped like any other section.
        if (id == kJobInformation &&
            at + kSectionHeader + kRetransferField + 2 <= sections.size()) {
            job.lineWidth = readU16LE(&sections[at + kSectionHeader + kLineWidthField]);
            job.retransfer = readU16LE(&sections[at + kSectionHeader + kRetransferField]) != 0;
            return;
        }
        // A section at 0 with length 12 puts the next header at 20.
        at += kSectionHeader + length;
    }
    // Also reached when the stream runs out before any job information is found.
    throw StreamFormatError("no job information before the first panel");
}

} // namespace

JobSummary summarizeJob(const Bytes& stream) {
    JobSummary job;
    job.streamBytes = stream.size();
    const std::vector<Packet> packets = decodePackets(stream);
    job.packets = packets.size();
    for (const Packet& packet : packets) {
        // The job counts as encrypted if any one packet is.
        job.encrypted = job.encrypted || packet.encrypted;
    }
    const Bytes sectionStream = joinPayloads(packets);
    // Must run before splitSections, whose line-record sizer needs retransfer and lineWidth.
    readJobInformation(sectionStream, job);
    const std::vector<Section> sections =
        splitSections(sectionStream, jobSectionSizers(job.retransfer, job.lineWidth));
    for (const Section& section : sections) {
        if (section.id == kJobInformation) {
            ++job.cards;
        }
        if (section.id == kMagneticTrack) {
            ++job.magneticTracks;
        }
        // Consecutive line records are collapsed, so ids 15,16,16,16,15,16 are stored as
        // 15,16,15,16.
        if (!(section.id == kLineRecord && !job.sectionIds.empty() &&
              job.sectionIds.back() == kLineRecord)) {
            job.sectionIds.push_back(section.id);
        }
    }
    job.panels = decodePanels(sections, job.retransfer, job.lineWidth);
    return job;
}

std::string describeJob(const JobSummary& job) {
    std::ostringstream text;
    text << "stream: " << job.streamBytes << " bytes in " << job.packets << " packets"
         << (job.encrypted ? ", encrypted" : "") << "\n"
         << "printer: " << (job.retransfer ? "retransfer" : "direct-to-card") << ", "
         << job.lineWidth << " bytes per panel line\n"
         << "cards: " << job.cards << "\n"
         << "magnetic tracks: " << job.magneticTracks << "\n"
         << "panels: " << job.panels.size() << "\n";
    for (size_t i = 0; i < job.panels.size(); ++i) {
        const DecodedPanel& panel = job.panels[i];
        // A side of 2 prints as back; every other value prints as front.
        text << "  panel " << i << ": side " << (panel.side == 2 ? "back" : "front") << ", id "
             << panel.panelId << ", heat " << panel.heatCode << ", " << job.lineWidth << " x "
             << panel.lines.size() << ", " << panel.codedSize << " bytes coded\n";
    }
    return text.str();
}

} // namespace cmdstream
