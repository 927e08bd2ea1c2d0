// SPDX-License-Identifier: Apache-2.0
#include "ResinScramble.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "FrontEndLog.h"
#include "PropertyTable.h"
#include "RandomSource.h"

namespace {

// The shape of one pass. `marks` turns a block's draw into marked or unmarked. Coarse pass: draws
// 0…4, with 1 and 2 marked, so 2 of 5 values. Fine pass: draws 0…10, with everything but 0 marked,
// so 10 of 11.
struct PassShape {
    bool coarse;    // the first pass
    uint32_t block; // block edge in pixels
    int draws;      // a block's draw is one of 0…draws
    int imageType;  // of the pass's lines
    bool marks(int r) const { return coarse ? (r == 1 || r == 2) : r != 0; }
};

// Only pass 0 is coarse; every other pass number gets the fine 2 × 2 shape.
PassShape shapeOf(int pass) {
    return pass == 0 ? PassShape{true, 8, 4, IMAGE_TYPE_RESIN_SCRAMBLE_1}
                     : PassShape{false, 2, 10, IMAGE_TYPE_RESIN_SCRAMBLE_2};
}

// Which blocks of the page are marked, row of blocks by row of blocks.
class BlockPattern {
public:
    BlockPattern(uint32_t columns, uint32_t rows) : mColumns(columns), mRows(rows) {}

    // Computed in 64 bits so that columns × rows cannot wrap before `allocate` compares it with
    // SIZE_MAX.
    uint64_t size() const { return uint64_t(mColumns) * mRows; }
    bool allocate() {
        if (size() > SIZE_MAX) {
            return false;
        }
        // At least one element is allocated, so a page with zero block columns or rows still gets
        // a non-null array. The marks stay unset until `draw` fills every one.
        mMarks.reset(new (std::nothrow) bool[size() > 0 ? size() : 1]);
        return mMarks != nullptr;
    }
    // Column of blocks by column of blocks, as the draws come.
    void draw(RandomSource& random, const PassShape& shape) {
        // The outer loop runs over columns, which fixes the order in which draws are taken from
        // the random source. Storage stays row-major.
        for (uint32_t column = 0; column < mColumns; ++column) {
            for (uint32_t row = 0; row < mRows; ++row) {
                mMarks[size_t(row) * mColumns + column] =
                    shape.marks(getRandomValue(random, 0, shape.draws));
            }
        }
    }
    // No bounds check; callers keep column < columns and row < rows.
    bool marked(uint32_t column, uint32_t row) const {
        return mMarks[size_t(row) * mColumns + column];
    }

private:
    uint32_t mColumns;
    uint32_t mRows;
    std::unique_ptr<bool[]> mMarks;
};

// Rounds up. For example, 1013 pixels in blocks of 8 gives 126 full blocks plus 1 partial, so 127.
uint32_t blocksOver(uint32_t pixels, uint32_t block) {
    return pixels / block + (pixels % block != 0 ? 1 : 0);
}

// Each block covers `block` pixels of 4 bytes, and the last one is clipped to the width. For
// example, width 10 with block 8: x=0 fills 8 pixels, then x=8 fills 2 (end = min(10, 16)).
void buildLine(unsigned char* pixels, const BlockPattern& pattern, uint32_t blockRow,
               uint32_t width, uint32_t block) {
    for (uint32_t x = 0, column = 0; x < width; x += block, ++column) {
        const uint32_t end = std::min(width, x + block);
        std::memset(pixels + size_t(x) * 4, pattern.marked(column, blockRow) ? 0x00 : 0xFF,
                    size_t(end - x) * 4);
    }
}

} // namespace

// When allocation or the random source fails, this logs and returns 0 lines without sending any.
int sendScramblePass(FilterJob& job, const cups_page_header2_t& header, PrintLineBuffer& buffer,
                     int pass) {
    const PassShape shape = shapeOf(pass);
    BlockPattern pattern(blocksOver(header.cupsWidth, shape.block),
                         blocksOver(header.cupsHeight, shape.block));
    if (!pattern.allocate()) {
        logPrintCUPS(kLogError, "%s: Resin scramble malloc of %llu bytes failed (2)",
                     kSourceCardweave, __LINE__, __func__, job.printerName,
                     static_cast<unsigned long long>(pattern.size()));
        return 0;
    }
    try {
        // Used only when the job has no random source of its own. It is built on first use and
        // shared by all later calls.
        static SystemRandomSource systemRandom;
        pattern.draw(job.random != nullptr ? *job.random : systemRandom, shape);
    } catch (const std::system_error& e) {
        logPrintCUPS(kLogError, "%s: Resin scramble without random numbers: %s", kSourceCardweave,
                     __LINE__, __func__, job.printerName, e.what());
        return 0;
    }
    int sent = 0;
    for (uint32_t y = 0; y < header.cupsHeight; ++y) {
        PrintLine& line = buffer.line(static_cast<int>(header.cupsWidth), 32, shape.imageType);
        // y / block picks the block row: in pass 0, rows 0…7 all use block row 0.
        buildLine(line.pData, pattern, y / shape.block, header.cupsWidth, shape.block);
        // `sent` counts only lines the job accepted.
        if (!sendPrintLine(job, line)) {
            break;
        }
        ++sent;
    }
    return sent;
}

int sendResinScrambleData(FilterJob& job, const cups_page_header2_t& header,
                          PrintLineBuffer& buffer, int pass) {
    // Any other value, including an unset one, sends no pass.
    if (!comparePropertyValue(eResinScramble, "True")) {
        return 0;
    }
    return sendScramblePass(job, header, buffer, pass);
}
