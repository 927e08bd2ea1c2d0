// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PageSink.h"

// Keeps a copy of every line and track handed to it; refuses the line numbered `refuseAt` (from
// 0) and every track numbered in `refusedTracks`.
class RecordingSink : public PageSink {
public:
    struct Line {
        int lineCount;
        int width;
        int bpp;
        int imageType;
        std::vector<uint8_t> bytes;
    };

    int writePrintLine(PrintLine* line) override {
        const int64_t stride = printLineStride(line);
        lines.push_back({line->iLineCount, line->iWidth, line->iBpp, line->iImageType,
                         std::vector<uint8_t>(line->pData, line->pData + stride)});
        noteCall("lines of type " + std::to_string(line->iImageType));
        return static_cast<int>(lines.size()) - 1 == refuseAt ? kRefused : 0;
    }
    int writeMagneticTrack(const char* text, int track) override {
        tracks.emplace_back(track, text);
        noteCall("track " + std::to_string(track));
        for (int refused : refusedTracks) {
            if (refused == track) {
                return kRefused;
            }
        }
        return 0;
    }

    void noteCall(const std::string& call) {
        if (calls.empty() || calls.back() != call || call.rfind("track", 0) == 0) {
            calls.push_back(call);
        }
    }

    // The lines of one image type, in order.
    std::vector<Line> linesOf(int imageType) const {
        std::vector<Line> selected;
        for (const Line& line : lines) {
            if (line.imageType == imageType) {
                selected.push_back(line);
            }
        }
        return selected;
    }

    // What was handed over, in order, with runs of lines of one type shown once.
    std::vector<std::string> calls;

    static constexpr int kRefused = static_cast<int>(0xE1000022u);

    std::vector<Line> lines;
    std::vector<std::pair<int, std::string>> tracks;
    int refuseAt = -1;
    std::vector<int> refusedTracks;
};
