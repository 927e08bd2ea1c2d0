// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>

#include "CardSupport.h"
#include "ParseXml.h"
#include "binding/PrinterModel.h"

// Card geometry read from the `card_size` elements of the printer-model document.
class ParseXmlCard : public CardSupport, private ParseXml {
public:
    ParseXmlCard(unsigned resolutionX, unsigned resolutionY);
    ~ParseXmlCard() override;

    // A selected card size without `page_area` or `imageable_area` (or no card size selected at
    // all) fails with ERROR_PROP_CARD_SIZE_NOT_FOUND naming the size.
    unsigned getPageLength() const override;
    unsigned getPageWidth() const override;
    unsigned getImageAreaLeft() const override;
    unsigned getImageAreaTop() const override;
    unsigned getImageAreaRight() const override;
    unsigned getImageAreaBottom() const override;

    void setCardPropertyString(const std::string& model, const std::string& size,
                               const std::string& xml) override;

private:
    const PrinterModel::Ccard_sizeType& cardSize() const;
    PrinterModel::Cpage_areaType pageArea() const;
    PrinterModel::Cimageable_areaType imageableArea() const;
    [[noreturn]] void failMissing(const char* element) const;

    std::unique_ptr<PrinterModel::Ccard_sizeType> mCardSize;
    std::string mSizeName;
};
