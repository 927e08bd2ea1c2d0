// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "CardSupport.h"
#include "DitherMatrix.h"
#include "ErrorDiffusion.h"
#include "LuminanceTable.h"
#include "Panel.h"
#include "PanelSetBase.h"
#include "PrintLine.h"
#include "Properties.h"
#include "RdfRect.h"
#include "SeparationSettings.h"

// The panels of one card side while it is imaged: one panel per ribbon panel that the side
// takes, the print-area and K-panel masks, the page and image geometry in device pixels, and
// the tables of the separation. Print lines are placed on the panels by image type and
// separated into them; the finished panels are then handed to a Ribbon. Owns its panels.
//
// Coordinates: a panel line runs along the print head (mLineWidth pixels); the page sits at the
// right end of the head line, less the overhang. The masks start at the image area's left edge.
class PanelSet : public PanelSetBase {
public:
    PanelSet();
    ~PanelSet();
    PanelSet(const PanelSet&) = delete;
    PanelSet& operator=(const PanelSet&) = delete;

    // Builds the side's geometry, tables and panels. Geometry that does not fit the print head
    // is logged and fails with ERROR_INVALID_ARGUMENT.
    void initialize(boost::shared_ptr<Properties> props, bool backSide);

    // Takes one line of a print-line record, separates it into the panels its image type feeds
    // and returns the new current line.
    int appendLine(PrintLine* line);

    // Completes the side at the end of the page: overlay, erase and heat-seal fills, data-line
    // bounds and the thermal corrections the model switches on. Fails with what a correction
    // throws; the steps before keep what they wrote.
    void finalizePanels();

    // Takes panel i out of the list and hands it to the caller, a Ribbon or nobody.
    std::unique_ptr<Panel> releasePanel(int i);

    bool isResin1Panel() const { return mResinPanelCount == 1 && mDyeSubPanelCount == 0; }
    bool isDyeSub1Panel() const { return mResinPanelCount == 0 && mDyeSubPanelCount == 1; }
    bool isDyeSub3Panel() const { return mResinPanelCount == 0 && mDyeSubPanelCount == 3; }
    bool isDyeSub4Panel() const { return mResinPanelCount == 0 && mDyeSubPanelCount == 4; }
    bool isDyeSub3Resin1Panel() const { return mResinPanelCount == 1 && mDyeSubPanelCount == 3; }

    // Deletes what exists (also after a failed initialize) and empties the panel list.
    void free();
    void reset();

    // Grey (ink) value of a pixel whose first byte (red) is the lowest.
    uint8_t convertRGBToGray(uint32_t pixel) const;
    bool doResinScramble() const;

    int getCurrentLine() const { return mCurrentLine; }
    int getLineWidth() const { return mLineWidth; }
    const RdfRect& getPageRect() const { return mPageRect; }
    const RdfRect& getImageRect() const { return mImageRect; }
    uint8_t getWhiteThreshold() const { return mWhiteThreshold; }

    // The separation routines; panel arguments are indexes into the panel list.
    void initializeLuminTable();
    void initializeDitherTable();
    void ripDyeSub4Color(int y, int m, int c, int k, const PrintLine* line);
    void ripDyeSub3Color(int y, int m, int c, const PrintLine* line);
    template <bool kBlack> void ripDyeSubColours(int y, int m, int c, int k, const PrintLine* line);
    void ripDyeSub3Color1Resin(int y, int m, int c, int k, const PrintLine* line);
    void ripDyeSub1Color(int p, const PrintLine* line);
    void ripDyeSub1(int p, const PrintLine* line);
    void ripResin1(int p, const PrintLine* line);
    void ripResin1Color(int p, const PrintLine* line);
    void ripResin1ColorOrdered(int p, const PrintLine* line);
    void ripResin1ColorErrDiff(int p, const PrintLine* line);
    void ripResin1Mono(int p, const PrintLine* line);
    void ripExclusionary(Panel* mask, const PrintLine* line);

private:
    // Which routine serves an image type on this side, and with which panels.
    enum class Rip {
        None,
        DyeSub4Color,
        DyeSub3Color,
        DyeSub3Color1Resin,
        DyeSub1Color,
        Resin1,
        FPanel,
        Resin1Mono,
        PrintAreaMask,
        KPanelAreaMask
    };
    struct Route {
        bool resolved = false; // every int is a possible image type, so no value marks "none"
        int imageType = 0;
        Rip rip = Rip::None;
        int panels[4] = {-1, -1, -1, -1};
    };
    // Pixels i in [first, end) of a line land in panel column i + shift.
    struct Span {
        int first;
        int end;
        int shift;
        bool empty() const { return first >= end; }
    };
    class MaskRow;

    void readGeometry(const boost::shared_ptr<Properties>& props, unsigned& resolutionY);
    void readSideOptions(const boost::shared_ptr<Properties>& props, bool& dualSided,
                         bool& backOnFront, bool& splitRibbon);
    void readWhiteLevels(const boost::shared_ptr<Properties>& props);
    int blankThresholdOf(EnumPanelColor::PanelColor color) const;
    void makeRibbonPanels(bool backSide, bool dualSided, bool backOnFront, bool splitRibbon,
                          unsigned resolutionY);
    void readExclusionArea(const boost::shared_ptr<Properties>& props);
    void addResinScramblePanels(int firstRibbonIndex);

    // Looks up the routine and panels of an image type; fails for an unknown type or a panel
    // the side does not have, changing nothing.
    Route resolveRoute(int imageType) const;
    int requirePanel(int (PanelSetBase::*finder)(bool) const) const;
    void separate(const Route& route, PrintLine* line);
    void invertLineBytes(PrintLine* line) const;

    // End of the page (own file).
    void fillImageArea(Panel* panel, uint8_t heat) const;
    void dropUnusedResinScramblePanels();
    void updateDataLineBounds();
    void preHeatKUnderF();

    Span spanOf(const PrintLine* line) const;
    MaskRow printAreaMaskRow() const;
    MaskRow kPanelAreaMaskRow() const;
    uint8_t whiteThresholded(uint8_t value) const { return value > mWhiteThreshold ? value : 0; }

    boost::shared_ptr<CardSupport> mCardSupport;
    bool mBackSide;
    std::unique_ptr<Panel> mPrintAreaMask;  // set pixels print nothing
    std::unique_ptr<Panel> mKPanelAreaMask; // set pixels extract no black
    int mLineWidth;
    int mHorizontalStart;
    int mImageAreaLeft;
    int mPageLeft;
    int mImageTop;
    // The lines the side takes from mImageTop on.
    int mImageLines;
    int mImageOffset;
    RdfRect mPageRect;
    RdfRect mImageRect;
    unsigned mResinPanelCount;
    unsigned mDyeSubPanelCount;
    uint8_t mWhiteThreshold;
    int mCurrentLine;
    int mLastImageType;
    bool mUsePrintAreaMask;
    bool mFillOverlay;
    LuminanceTable mLumin;
    ErrorDiffusionRows mErrorRows;
    DitherMatrix mDitherMatrix;
    bool mInitialized;

    uint8_t mWhiteLevels[3]; // red, green, blue
    SeparationSettings mSettings;
    Route mRoute;
    int mListedPanelCount;
};
