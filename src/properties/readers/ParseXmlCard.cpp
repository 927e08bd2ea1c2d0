// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlCard.h"

#include "CompareNoCase.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

ParseXmlCard::ParseXmlCard(unsigned resolutionX, unsigned resolutionY)
    : CardSupport(resolutionX, resolutionY), ParseXml(), mCardSize(), mSizeName() {}

ParseXmlCard::~ParseXmlCard() {
    // The view goes before the document it points into.
    mCardSize.reset();
}

// The size name is stored first so every later error can name it. The old view is cleared before
// loading, so a failed call leaves no view into the replaced document. The first card_size whose
// size matches ignoring case is chosen, so "large" selects "Large".
void ParseXmlCard::setCardPropertyString(const std::string& model, const std::string& size,
                                         const std::string& xml) {
    mCardSize.reset();
    mSizeName = size;
    initializeReadOnlyDOM(model, xml);
    for (PrinterModel::Iterator<PrinterModel::Ccard_sizeType> it =
             getModelRootNode().media().first().card_types().first().card_size().all();
         it; ++it) {
        if (compareNoCase(it->size().value(), size)) {
            mCardSize.reset(new PrinterModel::Ccard_sizeType(*it));
            return;
        }
    }
    throw RdfException(ERROR_PROP_CARD_SIZE_NOT_FOUND, size);
}

// This logs which element the size lacks, then throws. Because it is [[noreturn]], callers can
// return the area right after calling it.
void ParseXmlCard::failMissing(const char* element) const {
    RDF_LOG("Card size '%s' has no %s", mSizeName.c_str(), element);
    throw RdfException(ERROR_PROP_CARD_SIZE_NOT_FOUND, mSizeName);
}

// Every getter passes through this guard. Before a successful setCardPropertyString, or after a
// failed one, reads fail with the size error instead of touching an empty view.
const PrinterModel::Ccard_sizeType& ParseXmlCard::cardSize() const {
    if (!mCardSize) {
        RDF_LOG("No card size selected");
        throw RdfException(ERROR_PROP_CARD_SIZE_NOT_FOUND, mSizeName);
    }
    return *mCardSize;
}

PrinterModel::Cpage_areaType ParseXmlCard::pageArea() const {
    PrinterModel::Cpage_areaType area = cardSize().page_area().first();
    // first() on an absent element yields a view over no node. The check replaces the binding's
    // exception with the size error.
    if (area.GetNode() == nullptr) {
        failMissing("page_area");
    }
    return area;
}

PrinterModel::Cimageable_areaType ParseXmlCard::imageableArea() const {
    PrinterModel::Cimageable_areaType area = cardSize().imageable_area().first();
    if (area.GetNode() == nullptr) {
        failMissing("imageable_area");
    }
    return area;
}

// Each getter walks again from the selected size to its area on every call; nothing is cached.
unsigned ParseXmlCard::getPageLength() const {
    return pageArea().length();
}

unsigned ParseXmlCard::getPageWidth() const {
    return pageArea().width();
}

unsigned ParseXmlCard::getImageAreaLeft() const {
    return imageableArea().left();
}

unsigned ParseXmlCard::getImageAreaTop() const {
    return imageableArea().top();
}

unsigned ParseXmlCard::getImageAreaRight() const {
    return imageableArea().right();
}

unsigned ParseXmlCard::getImageAreaBottom() const {
    return imageableArea().bottom();
}
