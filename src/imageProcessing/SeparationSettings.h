// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "Properties.h"

// The job settings that the separation routines consult. Each group is read the first time a
// routine of the side needs it and then kept: the snapshot does not change during a side, and a
// missing setting is reported once per side, not once per line, and not at all on a side that
// never needs it.
struct SeparationSettings {
    static constexpr unsigned kDefaultBlackThreshold = 2;

    // A pixel at or below all three thresholds is black (black extraction).
    unsigned redThreshold = kDefaultBlackThreshold;
    unsigned greenThreshold = kDefaultBlackThreshold;
    unsigned blueThreshold = kDefaultBlackThreshold;
    // Colour is still printed under extracted black.
    bool ymcUnderK = true;
    // Resin dithering by error diffusion ("Photos") rather than ordered dithering.
    bool errorDiffusion = false;
    bool invertFPanel = false;
    bool resinScramble = false;

    // Reads the black extraction settings (colour under black of the side, black thresholds)
    // unless they have been read.
    void needBlackExtraction(const boost::shared_ptr<Properties>& props, bool backSide);
    // Reads the resin dithering mode unless it has been read; unreadable means ordered.
    void needResinDither(const boost::shared_ptr<Properties>& props);
    // Reads whether F-panel lines are inverted unless it has been read.
    void needInvertFPanel(const boost::shared_ptr<Properties>& props);

    // Whether resin scrambling is asked for, allowed and printing is on. An unreadable switch
    // means no scrambling; nothing is reported.
    static bool readResinScramble(const boost::shared_ptr<Properties>& props);

private:
    bool mBlackExtractionRead = false;
    bool mResinDitherRead = false;
    bool mInvertFPanelRead = false;
};
