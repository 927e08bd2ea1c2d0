// SPDX-License-Identifier: Apache-2.0
#include "PrinterModelDocument.h"

#include "XmlDocumentIO.h"

using namespace xercesc;

namespace PrinterModel {

CPrinterModel CPrinterModel::CreateDocument() {
    return CPrinterModel(xmlbind::createXml());
}

CPrinterModel CPrinterModel::LoadFromString(const std::string& xml) {
    return CPrinterModel(xmlbind::loadXml(xml));
}

std::string CPrinterModel::SaveToString(bool prettyPrint) const {
    // Called only for its check: a handle over no document throws
    // altova::InvalidOperationException before saveXml is handed a null pointer.
    readableNode();
    return xmlbind::saveXml(GetDocumentNode(), prettyPrint);
}

// Assigning a default handle clears only this copy. Other copies keep the pointer that was just
// released.
void CPrinterModel::DestroyDocument() {
    if (DOMDocument* document = GetDocumentNode()) {
        document->release();
        *this = CPrinterModel();
    }
}

// The static_cast holds because the only constructor stores a DOMDocument pointer.
DOMDocument* CPrinterModel::GetDocumentNode() const {
    return static_cast<DOMDocument*>(GetNode());
}

} // namespace PrinterModel
