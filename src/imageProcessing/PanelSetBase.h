// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "Panel.h"
#include "Properties.h"
#include "RibbonSupport.h"

// What the panel containers of a card side and of a finished card share: the property
// snapshot, the installed ribbon's description and the ordered panel list, with the finders
// that answer which panel is the yellow one, whether there is an overlay, and so on. Who owns
// the panels is up to the derived class.
class PanelSetBase {
public:
    // Keeps the snapshot and makes the reader of its ribbon; the reader's failures pass on.
    void initialize(boost::shared_ptr<Properties> props);

    int getPanelCount() const;
    // An index outside the list is logged and fails with std::out_of_range.
    Panel* getPanel(int i) const;

    // The index of the first matching panel; -1 when none matches and mustExist is false, else
    // ERROR_PANEL_NOT_FOUND.
    int getCPanelIndex(bool mustExist) const;
    int getMPanelIndex(bool mustExist) const;
    int getYPanelIndex(bool mustExist) const;
    int getFPanelIndex(bool mustExist) const;
    int getIPanelIndex(bool mustExist) const;
    int getHPanelIndex(bool mustExist) const;
    int getOPanelIndex(bool mustExist) const;
    int getErasePanelIndex(bool mustExist) const;
    int getKPanelIndex(bool mustExist) const;
    int getBlackDyeSubPanelIndex(bool mustExist) const;
    int getDyeSubPanelIndex(bool mustExist) const;
    int getResinPanelIndex(bool mustExist) const;
    int getResinScramblePanel1Index(bool mustExist) const;
    // The scramble panel after the first one; with no scramble panel at all this fails with
    // ERROR_PANEL_NOT_FOUND whatever mustExist says.
    int getResinScramblePanel2Index(bool mustExist) const;

    // A side has colour panels exactly when it has a yellow panel.
    bool hasColorPanels() const;
    bool hasFPanel() const;
    bool hasHeatSealPanel() const;
    bool hasErasePanel() const;
    bool hasOverlayPanel() const;
    bool hasKPanel() const;
    bool hasResinPanel() const;

protected:
    PanelSetBase();
    ~PanelSetBase();

    // The index check of getPanel, for every per-index accessor of the derived classes.
    void checkPanelIndex(int i) const;

    boost::shared_ptr<Properties> mProperties;
    boost::shared_ptr<RibbonSupport> mRibbonSupport;
    std::vector<std::unique_ptr<Panel>> mPanels;

private:
    typedef bool (*PanelTest)(const Panel& panel);
    int findPanel(PanelTest test, bool mustExist, int from = 0) const;
    bool hasPanel(int (PanelSetBase::*finder)(bool) const) const;
};
