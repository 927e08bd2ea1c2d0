// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>

#include "LaminateSupport.h"
#include "ParseXml.h"
#include "binding/PrinterModel.h"

// Laminates read from the `laminate` elements of the printer-model document.
class ParseXmlLaminate : public LaminateSupport, private ParseXml {
public:
    ParseXmlLaminate();
    ~ParseXmlLaminate() override;

    void setLaminatePropertyString(const std::string& model, const std::string& laminateName,
                                   const std::string& xml) override;
    std::string getLamName() const override;
    std::string getDeviceId() const override;
    std::string getPartNumber() const override;
    std::string getOEMPartNumber() const override;

    using LaminateSupport::getDeviceId;

private:
    // Over no node when no laminate is selected, so that a read fails with the binding's
    // exception.
    PrinterModel::ClaminateType laminate() const;

    std::unique_ptr<PrinterModel::ClaminateType> mLaminate;
};
