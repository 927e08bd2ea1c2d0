// SPDX-License-Identifier: Apache-2.0
#include "CardSide.h"

#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

// mStarted stays false until startCardSide has built the panel set, so writePrintLine and
// finalizeProcessing throw before that point.
CardSide::CardSide() : mStarted(false) {}

CardSide::~CardSide() {
    free();
}

void CardSide::free() {
    // The colour correction goes whenever it exists: the panel set may have handed its yellow
    // panel to a ribbon by now.
    mColorCorrection.reset();
    mPanelSet.reset();
    mStarted = false;
}

void CardSide::startCardSide(boost::shared_ptr<Properties> props, bool backSide) {
    // Freeing first means a restart drops the previous page's panel set and colour correction. A
    // side without colour panels then has no ColorCorrection at all.
    free();
    mPanelSet.reset(new PanelSet());
    mPanelSet->initialize(props, backSide);
    if (mPanelSet->hasColorPanels()) {
        mColorCorrection.reset(new ColorCorrection());
        mColorCorrection->initialize(props);
    }
    mSharpness.initialize(props);
    mStarted = true;
}

void CardSide::requireStarted() const {
    if (!mStarted) {
        RDF_LOG("Card side used before it was started");
        throw RdfException(ERROR_PAGE_STATUS_INVALID);
    }
}

int CardSide::writePrintLine(PrintLine* line) {
    if (line == nullptr) {
        RDF_LOG("pLine NULL pointer");
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    if (line->iBpp != 1 && line->iBpp != 8 && line->iBpp != 32) {
        RDF_LOG("pLine invalid resolution iBpp = %i", line->iBpp);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // Null data is refused only when there are lines and a non-zero stride, because otherwise no
    // pixel byte is stepped through.
    if (line->pData == nullptr && line->iLineCount > 0 && printLineStride(line) > 0) {
        RDF_LOG("pLine has no pixel data");
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // The argument checks run before this one, so a bad record fails with ERROR_INVALID_ARGUMENT
    // even on a side that was never started.
    requireStarted();
    // One line at a time through a copy of the record; the caller's record stays as it is.
    PrintLine single = *line;
    single.iLineCount = 1;
    const int64_t stride = printLineStride(line);
    const bool colour =
        line->iImageType == IMAGE_TYPE_COLOR || line->iImageType == IMAGE_TYPE_COLOR_RESIN_BLACK;
    // Colour lines are corrected and sharpened in the caller's bytes before the panel set takes
    // them. Other image types go to the panels untouched. pData moves by the original record's
    // stride.
    for (int32_t i = 0; i < line->iLineCount; ++i) {
        if (colour) {
            if (mColorCorrection) {
                mColorCorrection->transformLine(&single);
            }
            mSharpness.apply(&single);
        }
        mPanelSet->appendLine(&single);
        single.pData += stride;
    }
    // A record with a zero or negative line count takes no line and returns that count unchanged.
    return line->iLineCount;
}

void CardSide::finalizeProcessing() {
    requireStarted();
    mPanelSet->finalizePanels();
}
