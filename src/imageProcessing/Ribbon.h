// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

#include "PanelSetBase.h"
#include "Properties.h"

class CardSide;

// The panels of a finished card (one side, or both sides on a split ribbon) in the order in
// which the ribbon passes the print head, with what the command language asks while it sends
// them. Owns its panels.
class Ribbon : public PanelSetBase {
public:
    Ribbon();
    ~Ribbon();
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;

    // Deletes the panels held and starts empty with the card's snapshot.
    void startRibbon(boost::shared_ptr<Properties> props);

    // Moves the side's non-blank panels into the ribbon order; blank ones stay with the side.
    // A second side needs both DualSided and SplitRibbon, a third always fails
    // (ERROR_INVALID_ARGUMENT); the checks come before any panel moves.
    void addCardSide(CardSide* side);

    // Per-panel accessors; an index outside the list is logged and fails with
    // std::out_of_range.
    bool isPanelBlank(int i) const;
    bool isPanelResin(int i) const;
    bool isPanelBackSide(int i) const;
    int getPanelFirstLineIndex(int i) const;
    int getPanelId(int i) const;
    int getPanelHeatCode(int i) const;
    int getNextRasterLine(int i, unsigned char* buffer, int size, bool* done);
    void rewindPanel(int i, int line);

    bool hasFPanelData() const;
    bool isDualXFer() const;
    // The panels of one transfer pass: the colour panels that print first, then the rest. Needs
    // sides with a yellow panel and more than three panels, blank ones counted, else
    // ERROR_RIBBON_NOT_SUPPORTED.
    bool getDualXFerPanelCount(int pass, int* first, int* count) const;

private:
    // How many panels at the front of the list are colour (yellow, magenta, cyan) panels.
    int leadingColourPanelCount() const;

    int mSideCount;
    // What the added sides' panel sets held, blank panels included: the list holds only the
    // panels that print, so it cannot tell whether the ribbon supports two transfer passes.
    int mSidePanelCount;
    bool mSidesHaveColourPanels;
};
