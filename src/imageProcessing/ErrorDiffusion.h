// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Jarvis-Judice-Ninke error diffusion over two rows of 16-bit error sums. The rows live as long
// as a card side; one ErrorDiffusionLine walks them for one print line.
class ErrorDiffusionRows {
public:
    // Two entries of margin on each side of the widest run of pixels.
    static constexpr int kMargin = 2;

    // Rows for runs of at most `width` pixels, all sums 0.
    void allocate(int width);
    void release();
    void clear();
    bool empty() const { return mRow0.empty(); }
    // The longest run that fits.
    int width() const { return mRow0.empty() ? 0 : int(mRow0.size()) - 2 * kMargin; }

    int16_t* row0() { return mRow0.data(); }
    int16_t* row1() { return mRow1.data(); }

private:
    std::vector<int16_t> mRow0; // sums of the current row
    std::vector<int16_t> mRow1; // sums of the row after it
};

// One line of pixels, left to right. After the line the first row holds the next line's sums and
// the second the line after that.
class ErrorDiffusionLine {
public:
    explicit ErrorDiffusionLine(ErrorDiffusionRows& rows)
        : mA(rows.row0() + ErrorDiffusionRows::kMargin),
          mB(rows.row1() + ErrorDiffusionRows::kMargin), mG(0), mF(0) {}

    // Takes the next pixel's value (0..255) and says whether it prints; its error is passed on
    // whether or not the caller then writes the dot.
    bool next(int value) {
        int16_t n = int16_t(value + mA[0] / 48);
        bool on = n >= 128;
        if (on) {
            n = int16_t(n - 255);
        }
        mA[0] = int16_t(mB[0] + 7 * n);
        mB[0] = int16_t(5 * n + mG);
        mA[1] = int16_t(mA[1] + 7 * n);
        mA[2] = int16_t(mA[2] + 5 * n);
        mA[-1] = int16_t(mA[-1] + 5 * n);
        mA[-2] = int16_t(mA[-2] + 3 * n);
        mB[1] = int16_t(mB[1] + 5 * n);
        mB[2] = int16_t(mB[2] + 3 * n);
        mB[-1] = int16_t(mB[-1] + 3 * n);
        mB[-2] = int16_t(mB[-2] + n);
        mG = int16_t(3 * n + mF);
        mF = n;
        ++mA;
        ++mB;
        return on;
    }

private:
    int16_t* mA;
    int16_t* mB;
    int16_t mG;
    int16_t mF;
};
