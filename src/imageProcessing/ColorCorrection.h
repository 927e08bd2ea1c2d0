// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "ColorCorrectionTables.h"
#include "FacData.h"
#include "PrintLine.h"
#include "Properties.h"

// Algebraic colour correction of the colour lines of a card side with colour panels: the
// model's coefficients for the installed ribbon merged with the job's contrast, gamma and
// balance. Works in place on 32-bit lines.
class ColorCorrection {
public:
    ColorCorrection();
    ~ColorCorrection();
    ColorCorrection(const ColorCorrection&) = delete;
    ColorCorrection& operator=(const ColorCorrection&) = delete;

    void initialize(boost::shared_ptr<Properties> props);
    // Fails with ERROR_INVALID_ARGUMENT for a line that is not 32 bits per pixel.
    void transformLine(PrintLine* line);
    void free();

    const FacData& getFacData() const { return mFacData; }

private:
    boost::shared_ptr<Properties> mProperties;
    FacData mFacData;
    ColorCorrectionTables mTables;
    bool mInitialized;
};
