// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlRibbon.h"

#include "CompareNoCase.h"
#include "ErrorDefinition.h"
#include "OptionalAttribute.h"
#include "RdfException.h"

ParseXmlRibbon::ParseXmlRibbon() : RibbonSupport(), ParseXml(), mPanel(), mRibbon() {}

ParseXmlRibbon::~ParseXmlRibbon() {
    // The views go before the document they point into.
    mPanel.reset();
    mRibbon.reset();
}

void ParseXmlRibbon::setRibbonPropertyString(const std::string& model,
                                             const std::string& ribbonName,
                                             const std::string& xml) {
    // Drops the views before the reload replaces the tree they point into; if no ribbon then
    // matches, both stay empty.
    mPanel.reset();
    mRibbon.reset();
    initializeReadOnlyDOM(model, xml);
    // Scans the ribbon elements under the first media and ribbon_types elements.
    for (PrinterModel::Iterator<PrinterModel::CribbonType> it =
             getModelRootNode().media().first().ribbon_types().first().ribbon().all();
         it; ++it) {
        // Names match without regard to case; the first match wins.
        if (compareNoCase(it->name().value(), ribbonName)) {
            // Keeps its own copy of the view, because the loop iterator goes away when the
            // function returns.
            mRibbon.reset(new PrinterModel::CribbonType(*it));
            // Selecting a ribbon always places the panel walk on its first panel.
            firstPanel();
            return;
        }
    }
    // The error carries the requested name; mRibbon was reset above, so the ribbon reads fall back
    // to the empty view.
    throw RdfException(ERROR_PROP_RIBBON_NOT_FOUND, ribbonName);
}

PrinterModel::CribbonType ParseXmlRibbon::ribbon() const {
    // Returns a copy: the stored view when a ribbon is selected, otherwise a view over no node.
    return mRibbon ? *mRibbon : PrinterModel::CribbonType();
}

PrinterModel::CpanelType ParseXmlRibbon::panel() const {
    // The first dereference reaches the iterator and the second reaches the panel it is on.
    return mPanel ? **mPanel : PrinterModel::CpanelType();
}

void ParseXmlRibbon::firstPanel() {
    PrinterModel::Iterator<PrinterModel::CpanelType> first = ribbon().panel().all();
    // Reuses the existing iterator object by assignment, so a restart allocates nothing new.
    if (mPanel) {
        *mPanel = first;
    } else {
        mPanel.reset(new PrinterModel::Iterator<PrinterModel::CpanelType>(first));
    }
}

bool ParseXmlRibbon::isPanelDone() const {
    // Done when no panel walk was started or it ran past the last panel.
    return !mPanel || !*mPanel;
}

void ParseXmlRibbon::nextPanel() {
    // Advancing stops at the end, so extra calls after the end are no-ops.
    if (mPanel && *mPanel) {
        ++*mPanel;
    }
}

std::string ParseXmlRibbon::getName() const {
    return textOrEmpty(ribbon().name());
}

std::string ParseXmlRibbon::getOEMPartNumber() const {
    return textOrEmpty(ribbon().oem_part_number());
}

std::string ParseXmlRibbon::getPartNumber() const {
    return textOrEmpty(ribbon().part_number());
}

std::string ParseXmlRibbon::getDeviceId() const {
    return textOrEmpty(ribbon().device_id());
}

std::string ParseXmlRibbon::getGrade() const {
    return textOrEmpty(ribbon().grade());
}

std::string ParseXmlRibbon::getPanelColor() const {
    return textOrEmpty(panel().color());
}

double ParseXmlRibbon::getPanelLength() const {
    PrinterModel::DoubleAttribute length = panel().length();
    // A panel without a length attribute reports 0.0.
    return length.exists() ? length.value() : 0.0;
}

std::string ParseXmlRibbon::getPanelComposition() const {
    return textOrEmpty(panel().composition());
}

std::string ParseXmlRibbon::getPanelDeviceId() const {
    return textOrEmpty(panel().device_id());
}

void ParseXmlRibbon::getPanelOptions(std::vector<std::string>& options) const {
    // Appends to `options` without clearing it, so entries from earlier calls remain.
    for (PrinterModel::Iterator<PrinterModel::CoptionType> it = panel().option().all(); it; ++it) {
        options.push_back(it->text());
    }
}
