// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "Properties.h"

class Panel;

// Heats the margin of the head line to the left of the card in proportion to how much each line
// burns on the card, so that uneven heating across the head does not wrinkle a dye-sub ribbon.
class WrinkleCompensation {
public:
    // Reads the four parameters; any failure throws RdfException(ERROR_PROP_NOT_FOUND).
    explicit WrinkleCompensation(boost::shared_ptr<Properties> props);
    virtual ~WrinkleCompensation();

    // `first` is the panel column where the card begins (negative counts as 0). Dye-sub panels
    // get the margin heat; blank, resin, resin-scramble and heat-seal panels are left alone;
    // other panels fail with ERROR_PANEL_MEDIA_UNKNOWN.
    void apply(Panel* panel, int first);

    // The compensation over a plain bitmap of contiguous rows, lines firstLine to lastLine.
    void applyToBitmap(uint8_t* pixels, int width, int firstLine, int lastLine, int first);

    // The margin heat of one line of `width` values: `left` for the margin, `right` for the
    // second margin column when the average line burn is set.
    struct MarginHeat {
        unsigned left;
        unsigned right;
    };
    MarginHeat marginHeat(const uint8_t* line, int width, int first);

private:
    template <class Rows> void compensate(Rows& rows, int firstLine, int lastLine, int first);
    void prepareWeights();

    boost::shared_ptr<Properties> mProperties;
    bool mAverageLineBurn;
    unsigned mPixelCount;
    unsigned mLeftOffset;
    unsigned mLevel;

    // Band weights of the weighted mode by distance into the band, falling on the left and
    // rising on the right end of the head line.
    std::vector<float> mLeftWeights;
    std::vector<float> mRightWeights;
    std::vector<uint8_t> mMargin;
};
