// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ParseXml.h"
#include "RibbonSupport.h"
#include "binding/PrinterModel.h"

// Ribbon and panels read from the `ribbon` elements of the printer-model document.
class ParseXmlRibbon : public RibbonSupport, private ParseXml {
public:
    ParseXmlRibbon();
    ~ParseXmlRibbon() override;

    void firstPanel() override;
    bool isPanelDone() const override;
    void nextPanel() override;

    std::string getName() const override;
    std::string getOEMPartNumber() const override;
    std::string getPartNumber() const override;
    void setRibbonPropertyString(const std::string& model, const std::string& ribbonName,
                                 const std::string& xml) override;
    std::string getDeviceId() const override;
    std::string getGrade() const override;

    std::string getPanelColor() const override;
    double getPanelLength() const override;
    std::string getPanelComposition() const override;
    std::string getPanelDeviceId() const override;
    void getPanelOptions(std::vector<std::string>& options) const override;

    using RibbonSupport::getDeviceId;

private:
    // Over no node when no ribbon is selected or the walk is past the last panel, so that a read
    // fails with the binding's exception instead of touching a missing node.
    PrinterModel::CribbonType ribbon() const;
    PrinterModel::CpanelType panel() const;

    std::unique_ptr<PrinterModel::Iterator<PrinterModel::CpanelType>> mPanel;
    std::unique_ptr<PrinterModel::CribbonType> mRibbon;
};
