// SPDX-License-Identifier: Apache-2.0
// cardweave-decode: reads a printer stream back and shows what the printer would print: a
// summary of the job (summary.txt, also on standard output) and one PNG per decoded panel.
// Dark pixels are the panel's heat (dye or resin put down), light ones are left blank.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "JobSummary.h"
#include "PngFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cardweave-decode STREAM OUTPUT-DIRECTORY\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cardweave-decode: cannot read " << argv[1] << "\n";
        return 1;
    }
    const cmdstream::Bytes stream((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    cmdstream::JobSummary job;
    try {
        job = cmdstream::summarizeJob(stream);
    } catch (const std::exception& error) {
        std::cerr << "cardweave-decode: the stream does not decode: " << error.what() << "\n";
        return 1;
    }
    const std::string directory = argv[2];
    std::ostringstream pictures;
    for (size_t i = 0; i < job.panels.size(); ++i) {
        const cmdstream::DecodedPanel& panel = job.panels[i];
        std::vector<std::vector<uint8_t>> rows;
        rows.reserve(panel.lines.size());
        for (const cmdstream::Bytes& line : panel.lines) {
            rows.emplace_back(line.size());
            for (size_t x = 0; x < line.size(); ++x) {
                rows.back()[x] = static_cast<uint8_t>(255 - line[x]);
            }
        }
        const std::string name = "panel-" + std::to_string(i) + "-" +
                                 (panel.side == 2 ? "back" : "front") + "-id" +
                                 std::to_string(panel.panelId) + ".png";
        if (!writeGreyPng(directory + "/" + name, job.lineWidth, rows)) {
            std::cerr << "cardweave-decode: cannot write " << directory << "/" << name << "\n";
            return 1;
        }
        pictures << "  " << name << "\n";
    }
    const std::string summary = cmdstream::describeJob(job) +
                                "pictures (grey = 255 - panel byte: black is full heat, white "
                                "none):\n" +
                                pictures.str();
    std::ofstream(directory + "/summary.txt") << summary;
    std::cout << summary;
    return 0;
}
