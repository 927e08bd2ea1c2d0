// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "ColorCorrection.h"
#include "PanelSet.h"
#include "PrintLine.h"
#include "Properties.h"
#include "Sharpness.h"

// The imaging pipeline of one side of a card: colour lines are colour-corrected (on sides with
// colour panels) and sharpened in the caller's pixel bytes, every line is separated into the
// side's panels, and at the end of the page the panels are finalised. A Ribbon then takes the
// panels that carry something.
class CardSide {
public:
    CardSide();
    ~CardSide();
    CardSide(const CardSide&) = delete;
    CardSide& operator=(const CardSide&) = delete;

    // Frees the previous page's state and builds the side anew.
    void startCardSide(boost::shared_ptr<Properties> props, bool backSide);

    // Takes a record of one or more lines and returns its line count. A null record or a depth
    // other than 1, 8 or 32 bits fails with ERROR_INVALID_ARGUMENT before any line is taken.
    int writePrintLine(PrintLine* line);

    void finalizeProcessing();

    // The side's panel set (null before the first start).
    PanelSet* getPanelSet() { return mPanelSet.get(); }

    void free();

private:
    void requireStarted() const;

    std::unique_ptr<PanelSet> mPanelSet;
    std::unique_ptr<ColorCorrection> mColorCorrection;
    Sharpness mSharpness;
    bool mStarted;
};
