// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include <xercesc/dom/DOMDocument.hpp>

#include "PrinterModel.h"

namespace PrinterModel {

// A handle on one printer-model DOM document. Copies share the document; it lives until
// DestroyDocument is called on one handle, after which no view on it may be used.
class CPrinterModel : public TypeBase {
public:
    explicit CPrinterModel(xercesc::DOMDocument* document = nullptr) : TypeBase(document) {}

    static CPrinterModel CreateDocument();
    // Fails with altova::DataSourceUnavailableException (see xmlbind::loadXml).
    static CPrinterModel LoadFromString(const std::string& xml);

    // The document as UTF-8 text; fails with altova::DataTargetUnavailableException, or with
    // altova::InvalidOperationException on a handle over no document.
    std::string SaveToString(bool prettyPrint) const;

    // Releases the document and leaves this handle over none; does nothing when there is none.
    void DestroyDocument();

    xercesc::DOMDocument* GetDocumentNode() const;

    MemberElement<CprinterType> printer() const { return {GetNode(), "printer"}; }
};

} // namespace PrinterModel
