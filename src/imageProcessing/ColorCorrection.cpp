// SPDX-License-Identifier: Apache-2.0
#include "ColorCorrection.h"

#include <algorithm>
#include <limits>

#include "AlgebraicSupport.h"
#include "Logging.h"
#include "PropUtilImageColor.h"
#include "RdfException.h"
#include "SettingReads.h"

namespace {

// Settings are ints; the merges take 16 bits. Holding a value to the 16-bit range keeps a large
// setting out of range instead of letting it wrap into range.
int16_t toMergeArgument(int value) {
    // For example, 40000 becomes 32767 and not -25536; the merges then drop it as outside
    // -100..100.
    return int16_t(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                   std::numeric_limits<int16_t>::max()));
}

} // namespace

ColorCorrection::ColorCorrection() : mInitialized(false) {}

ColorCorrection::~ColorCorrection() {
    free();
}

void ColorCorrection::free() {
    // With the table storage released, transform returns at once until the next build.
    mTables.release();
    mInitialized = false;
}

void ColorCorrection::initialize(boost::shared_ptr<Properties> props) {
    free();
    mProperties = props;
    mFacData = FacData();
    mFacData.initialize(AlgebraicSupport::createAlgebraicSupport(props));

    PropUtilImageColor imageColor(props);
    int contrast = 0, gamma = 0, yellow = 0, magenta = 0, cyan = 0;
    SettingReads()
        .read(contrast, imageColor, &PropUtilImageColor::getContrast)
        .read(gamma, imageColor, &PropUtilImageColor::getGamma)
        .read(yellow, imageColor, &PropUtilImageColor::getYBalance)
        .read(magenta, imageColor, &PropUtilImageColor::getMBalance)
        .read(cyan, imageColor, &PropUtilImageColor::getCBalance)
        .report("Error retrieving image color properties, code = %x");

    // Contrast is merged before gamma: mergeContrast sets principal from the model's gamma, and
    // mergeGamma then moves weight from principal to gamma.
    mFacData.mergeContrast(toMergeArgument(contrast));
    mFacData.mergeGamma(toMergeArgument(gamma));
    mFacData.mergeBalance(toMergeArgument(yellow), toMergeArgument(magenta), toMergeArgument(cyan));
    mTables.build(mFacData);
    mInitialized = true;
}

void ColorCorrection::transformLine(PrintLine* line) {
    // The depth check comes before the initialisation check, so a wrong depth fails even when no
    // tables exist.
    if (line->iBpp != 32) {
        RDF_LOG("Called with invalid bpp = %i", line->iBpp);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    if (!mInitialized) {
        // An uninitialised correction leaves the pixels as they are.
        return;
    }
    // A negative width is treated as zero pixels.
    mTables.transform(line->pData, std::max(line->iWidth, 0));
}
