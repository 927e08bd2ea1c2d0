#pragma once

#include <boost/shared_ptr.hpp>

#include "Properties.h"

// The job settings that the separation routines consult, read once per card side: the snapshot
// does not change during a side, and a missing setting is reported once, not once per line.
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

    static SeparationSettings read(const boost::shared_ptr<Properties>& props, bool backSide);

    // Whether resin scrambling is asked for, allowed and printing is on. An unreadable switch
    // means no scrambling; nothing is reported.
    static bool readResinScramble(const boost::shared_ptr<Properties>& props);
};
