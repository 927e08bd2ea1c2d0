// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <vector>

#include "EnumPanel.h"
#include "PanelLine.h"
#include "PanelSupport.h"

// The bitmap of one ribbon panel of a card side (or one of the side's two masks): mLineCount
// lines of mLineWidth heat values, one blank flag per line, the data-line bounds and a read
// cursor for the command language.
//
// Every pixel of a card passes through here several times, so the lines live in one contiguous
// buffer (line after line) and the per-pixel accessors are inline; getLinePixels() gives the
// stages that work line by line a pointer to a whole line.
class Panel {
public:
    // A mask panel: blank threshold 0, ribbon index 0, front side.
    Panel(int lineCount, int lineWidth);
    // A ribbon panel.
    Panel(int lineCount, int lineWidth, int blankThreshold, int ribbonIndex, bool backSide);
    virtual ~Panel();

    int getLineWidth() const { return mLineWidth; }
    int getLineCount() const { return mLineCount; }
    int getRibbonIndex() const { return mRibbonIndex; }
    bool isBackSide() const { return mBackSide; }
    bool isHalfPanel() const { return mHalfPanel; }
    void setHalfPanel(bool halfPanel) { mHalfPanel = halfPanel; }
    int getIdxFirstDataLine() const { return mIdxFirstDataLine; }
    int getIdxLastDataLine() const { return mIdxLastDataLine; }

    const PanelSupport& getPanelSupport() const { return mPanelSupport; }
    void setPanelSupport(const PanelSupport& panelSupport) { mPanelSupport = panelSupport; }

    EnumPanelColor::PanelColor getColor() const { return mPanelSupport.getColor(); }
    int getId() const { return mPanelSupport.getDeviceId(); }
    bool hasColor(EnumPanelColor::PanelColor color) const { return getColor() == color; }
    bool hasComposition(EnumPanelComposition::PanelComposition composition) const {
        return mPanelSupport.getComposition() == composition;
    }
    bool isResin() const { return hasComposition(EnumPanelComposition::Resin); }
    bool isDyeSub() const { return hasComposition(EnumPanelComposition::DyeSub); }
    bool isHeatSeal() const { return hasComposition(EnumPanelComposition::HeatSeal); }
    bool isResinScramble() const { return hasComposition(EnumPanelComposition::ResinScramble); }
    bool isReWritable() const {
        return hasComposition(EnumPanelComposition::ReWritable) && hasColor(EnumPanelColor::Black);
    }
    bool isImagePanel() const;

    // A line outside 0 .. line count - 1 is logged and fails with ERROR_INVALID_ARGUMENT; a
    // column outside the line reads 0 and is not written.
    unsigned char getPixel(int line, int column) const {
        return loadHeatValue(linePixels(line), mLineWidth, column);
    }
    void setPixel(int line, int column, unsigned char value) {
        if (storeHeatValue(linePixels(line), mLineWidth, column, value, mBlankThreshold)) {
            mLineBlank[static_cast<std::size_t>(line)] = 0;
        }
    }

    // Writes `count` values into a line from column `from`, as that many setPixel calls would
    // (columns outside the line are dropped), for the stages that produce a line at a time.
    void setLinePixels(int line, int from, const unsigned char* values, int count);

    // Writes single pixels of one line as setPixel does, for loops that scatter values across a
    // line: the line is looked up once, and the blank flag is settled when the writer goes away.
    // A line outside the panel fails at the first write, as setPixel would.
    class LineWriter {
    public:
        LineWriter(Panel& panel, int line)
            : mPanel(panel), mLine(line),
              mRow(line >= 0 && line < panel.mLineCount
                       ? panel.mPixels.data() + static_cast<std::size_t>(line) * panel.mLineWidth
                       : nullptr),
              mWidth(panel.mLineWidth), mBlankThreshold(panel.mBlankThreshold), mPrinted(false) {}
        ~LineWriter() {
            if (mPrinted) {
                mPanel.mLineBlank[static_cast<std::size_t>(mLine)] = 0;
            }
        }
        LineWriter(const LineWriter&) = delete;
        LineWriter& operator=(const LineWriter&) = delete;

        void set(int column, unsigned char value) {
            if (mRow == nullptr) {
                mPanel.setPixel(mLine, column, value);
                return;
            }
            mPrinted |= storeHeatValue(mRow, mWidth, column, value, mBlankThreshold);
        }

        // Whether columns from .. end - 1 all lie in the line (which exists), so that put<true>
        // may skip the checks of set().
        bool covers(int from, int end) const {
            return mRow != nullptr && from >= 0 && end <= mWidth;
        }
        template <bool kCovered> void put(int column, unsigned char value) {
            if constexpr (kCovered) {
                mRow[column] = value;
                mPrinted |= value > mBlankThreshold;
            } else {
                set(column, value);
            }
        }

    private:
        Panel& mPanel;
        int mLine;
        unsigned char* mRow;
        int mWidth;
        int mBlankThreshold;
        bool mPrinted;
    };

    // The mLineWidth heat values of one line, for reading a line at a time; the line is checked
    // as for getPixel.
    const unsigned char* getLinePixels(int line) const { return linePixels(line); }

    // True when no line carries a value above the blank threshold.
    bool isBlank() const;

    // Holds the last data line to at most first data line + n; n must be below the line count
    // (ERROR_INVALID_ARGUMENT).
    void setMaxPrintLines(int n);
    void updateIdxLastDataLine();
    void updateIdxFirstAndLastDataLine();

    // Puts the read cursor on `line`, which must lie in 0 .. min(line count - 1, last data
    // line); else ERROR_END_OF_PANEL.
    void rewindPanel(int line);
    // Copies the line at the cursor and advances, returning the width with *done false; past
    // the last data line returns 0 with *done true.
    int getNextLine(unsigned char* buffer, int size, bool* done);

private:
    void checkLine(int line) const {
        if (line < 0 || line >= mLineCount) {
            failLine(line);
        }
    }
    [[noreturn]] void failLine(int line) const;

    const unsigned char* linePixels(int line) const {
        checkLine(line);
        return mPixels.data() + static_cast<std::size_t>(line) * mLineWidth;
    }
    unsigned char* linePixels(int line) {
        checkLine(line);
        return mPixels.data() + static_cast<std::size_t>(line) * mLineWidth;
    }

    std::vector<unsigned char> mPixels;
    // One flag per line, 1 while the line is blank (bytes, not a bit vector: set on every write).
    std::vector<unsigned char> mLineBlank;
    int mLineCount;
    int mLineWidth;
    int mBlankThreshold;
    int mMaxPrintLines;
    int mRibbonIndex;
    bool mBackSide;
    int mCurrentLine;
    int mIdxFirstDataLine;
    int mIdxLastDataLine;
    bool mHalfPanel;
    PanelSupport mPanelSupport;
};
