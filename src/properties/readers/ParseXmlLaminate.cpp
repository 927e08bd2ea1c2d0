// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlLaminate.h"

#include "CompareNoCase.h"
#include "ErrorDefinition.h"
#include "OptionalAttribute.h"
#include "RdfException.h"

ParseXmlLaminate::ParseXmlLaminate() : LaminateSupport(), ParseXml(), mLaminate() {}

ParseXmlLaminate::~ParseXmlLaminate() {
    // The view goes before the document it points into.
    mLaminate.reset();
}

void ParseXmlLaminate::setLaminatePropertyString(const std::string& model,
                                                 const std::string& laminateName,
                                                 const std::string& xml) {
    // The previous view is cleared before loading, so a failed call leaves no laminate selected
    // and no view into the replaced document.
    mLaminate.reset();
    initializeReadOnlyDOM(model, xml);
    for (PrinterModel::Iterator<PrinterModel::ClaminateType> it =
             getModelRootNode().media().first().laminate_types().first().laminate().all();
         it; ++it) {
        // The name is compared ignoring case and the first match wins. A document with no match
        // throws, naming the requested laminate.
        if (compareNoCase(it->name().value(), laminateName)) {
            mLaminate.reset(new PrinterModel::ClaminateType(*it));
            return;
        }
    }
    throw RdfException(ERROR_PROP_LAMINATE_NOT_FOUND, laminateName);
}

// This returns a copy of the selected view, or an empty view when nothing is selected.
PrinterModel::ClaminateType ParseXmlLaminate::laminate() const {
    return mLaminate ? *mLaminate : PrinterModel::ClaminateType();
}

// textOrEmpty turns an absent attribute into empty text. A laminate without a device_id therefore
// gives "" here and 0 from getDeviceId(int&).
std::string ParseXmlLaminate::getLamName() const {
    return textOrEmpty(laminate().name());
}

std::string ParseXmlLaminate::getDeviceId() const {
    return textOrEmpty(laminate().device_id());
}

std::string ParseXmlLaminate::getPartNumber() const {
    return textOrEmpty(laminate().part_number());
}

std::string ParseXmlLaminate::getOEMPartNumber() const {
    return textOrEmpty(laminate().oem_part_number());
}
