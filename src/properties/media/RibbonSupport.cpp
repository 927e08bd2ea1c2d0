// SPDX-License-Identifier: Apache-2.0
#include "RibbonSupport.h"

#include "DeviceIdNumber.h"
#include "ParseXmlRibbon.h"
#include "SnapshotValues.h"

RibbonSupport::~RibbonSupport() = default;

// This works the same way as the laminate version: it parses the text it returns, so "7x" gives id
// 7 and text "7x".
std::string RibbonSupport::getDeviceId(int& id) const {
    std::string text = getDeviceId();
    id = leadingDecimalNumber(text);
    return text;
}

// It reads the panel under the cursor, so call it after firstPanel() and before isPanelDone()
// turns true. Each call builds a new value. The panel device id keeps only its leading number, so
// "3" gives 3 and "K3" gives 0.
PanelSupport RibbonSupport::getCurrentPanel() const {
    PanelSupport panel;
    panel.setColor(EnumPanelColor::getEnumPanelColorFromString(getPanelColor()));
    panel.setComposition(
        EnumPanelComposition::getEnumPanelCompositionFromString(getPanelComposition()));
    panel.setDeviceId(leadingDecimalNumber(getPanelDeviceId()));
    panel.setPanelLength(getPanelLength());
    // getPanelOptions appends, so a fresh local vector keeps options from earlier panels out of
    // this one.
    std::vector<std::string> options;
    getPanelOptions(options);
    for (const std::string& option : options) {
        panel.addOption(EnumPanelOption::getEnumPanelOptionFromString(option));
    }
    return panel;
}

boost::shared_ptr<RibbonSupport>
RibbonSupport::createRibbonSupport(boost::shared_ptr<Properties> properties) {
    // An empty pointer fails here before any read or allocation.
    const Properties& snapshot = snapshotOf(properties);
    std::string model;
    std::string ribbonName;
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel, model);
    readSnapshotValue(snapshot, EnumCategory::DeviceOptions, EnumProperty::RibbonType, ribbonName);

    boost::shared_ptr<RibbonSupport> reader(new ParseXmlRibbon());
    // Without the document nothing is selected, and panel and attribute reads go through an unset
    // reader.
    if (snapshot.propertyExists(EnumCategory::MediaSupport, EnumProperty::Ribbon)) {
        std::string xml;
        readSnapshotValue(snapshot, EnumCategory::MediaSupport, EnumProperty::Ribbon, xml);
        reader->setRibbonPropertyString(model, ribbonName, xml);
    }
    return reader;
}
