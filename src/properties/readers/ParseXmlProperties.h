// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include "IParseProperties.h"
#include "ParseXml.h"

// The property reader over one parsed printer-model document.
class ParseXmlProperties : public IParseProperties, private ParseXml {
public:
    ParseXmlProperties();
    ~ParseXmlProperties() override;

    void firstProperty() override;
    void goToProperty(const std::string& category, const std::string& property) override;
    bool isPropertyDone() const override;
    void nextProperty() override;

    std::string getCategoryName() const override;
    std::string getDeviceCode() const override;
    std::string getPrinterModelName() const override;
    std::string getPropertyName() const override;
    std::string getValue() const override;
    void setValue(const std::string& text) override;
    std::string getPropertyString() override;
    std::string getPropertyType() const override;
    void setPropertyString(const std::string& model, const std::string& xml) override;
    bool isEnabled() const override;
    bool isPageProperty() const override;

private:
    // Moves the walk past categories that hold no prop.
    void skipEmptyCategories();
    // The current prop's first value element; fails with ERROR_PROP_NOT_FOUND when it has none.
    PrinterModel::CvalueType currentValue() const;

    PrinterModel::Iterator<PrinterModel::CcategoryType> mCategory;
    PrinterModel::Iterator<PrinterModel::CpropType> mProp;
};
