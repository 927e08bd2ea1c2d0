// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>

#include "binding/PrinterModelDocument.h"

// The common base of the printer-model readers: one parsed document and the one model selected
// in it by name. Readers derive from it privately.
class ParseXml {
public:
    ParseXml();
    virtual ~ParseXml();

    ParseXml(const ParseXml&) = delete;
    ParseXml& operator=(const ParseXml&) = delete;

    // Parses the text and selects the first model whose name equals `model` exactly. A text that
    // cannot be loaded, or a failure of the XML library or the binding, is logged and fails with
    // ERROR_PROP_PARSER_INIT; no model of that name fails with ERROR_PROP_PRINTER_NOT_FOUND.
    virtual void initializeDOM(const std::string& model, const std::string& xml);

    // As initializeDOM, for readers that never change the document: they share the parsed
    // document of the same text with other such readers (ParsedDocumentCache).
    void initializeReadOnlyDOM(const std::string& model, const std::string& xml);

    // The whole document, every model included, serialised pretty-printed as UTF-8.
    virtual std::string saveDOMToString();

    // The selected model element; a view over no node until a model is selected, so that any
    // read through it fails with the binding's exception.
    PrinterModel::CmodelType getModelRootNode() const;

private:
    void loadAndSelect(const std::string& model, const std::string& xml, bool shared);
    // Gives up the document held, destroying it unless it is shared.
    void dropDocument();

    std::unique_ptr<PrinterModel::CPrinterModel> mDocument;
    bool mShared = false;
    std::unique_ptr<PrinterModel::CmodelType> mModel;
};
