// SPDX-License-Identifier: Apache-2.0
#include "ParseXml.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "ParsedDocumentCache.h"
#include "RdfException.h"
#include "binding/BindingExceptions.h"
#include "binding/XmlText.h"

using namespace xercesc;

ParseXml::ParseXml() = default;

// Only a reader that loaded a document ever called Initialize, so only such a reader calls
// Terminate. It does so after the model view and the document are gone, which keeps the two Xerces
// calls paired.
ParseXml::~ParseXml() {
    if (mDocument) {
        mModel.reset();
        dropDocument();
        mDocument.reset();
        XMLPlatformUtils::Terminate();
    }
}

// A shared document goes back to the cache, and the holder is reset to an empty binding. That way
// neither this reader nor its later destruction frees a document other readers still use. A
// document this reader owns is destroyed directly.
void ParseXml::dropDocument() {
    if (mShared) {
        if (DOMDocument* document = mDocument->GetDocumentNode()) {
            ParsedDocumentCache::release(document);
        }
        *mDocument = PrinterModel::CPrinterModel();
        mShared = false;
    } else {
        mDocument->DestroyDocument();
    }
}

void ParseXml::initializeDOM(const std::string& model, const std::string& xml) {
    loadAndSelect(model, xml, false);
}

void ParseXml::initializeReadOnlyDOM(const std::string& model, const std::string& xml) {
    loadAndSelect(model, xml, true);
}

void ParseXml::loadAndSelect(const std::string& model, const std::string& xml, bool shared) {
    // The model view points into the document about to be replaced, so it is dropped first. A
    // failed call therefore leaves no model selected.
    mModel.reset();
    try {
        if (mDocument) {
            dropDocument();
        } else {
            // Xerces counts these calls, so readers may come and go in any order.
            XMLPlatformUtils::Initialize(XMLUni::fgXercescDefaultLocale);
            mDocument = std::make_unique<PrinterModel::CPrinterModel>();
        }
        if (shared) {
            *mDocument = PrinterModel::CPrinterModel(ParsedDocumentCache::acquire(xml));
            // This flag is set only after acquire returned, so dropDocument releases only
            // documents that were actually acquired.
            mShared = true;
        } else {
            *mDocument = PrinterModel::CPrinterModel::LoadFromString(xml);
        }
        // Names are compared exactly here, unlike the case-blind media lookups. The first matching
        // model wins.
        for (PrinterModel::Iterator<PrinterModel::CmodelType> it =
                 mDocument->printer().first().model().all();
             it; ++it) {
            if (it->name().value() == model) {
                mModel = std::make_unique<PrinterModel::CmodelType>(*it);
                return;
            }
        }
    } catch (const XMLException& e) {
        // Library and binding failures are logged with their details and then reported as
        // ERROR_PROP_PARSER_INIT. RdfException is not among these catches, so it passes through
        // unchanged.
        RDF_LOG("Xerces XMLException: %s (%d): %s", e.getSrcFile(),
                static_cast<int>(e.getSrcLine()), xmlbind::toUtf8(e.getMessage()).c_str());
        throw RdfException(ERROR_PROP_PARSER_INIT);
    } catch (const DOMException& e) {
        RDF_LOG("Xerces DOMException: %d", static_cast<int>(static_cast<short>(e.code)));
        throw RdfException(ERROR_PROP_PARSER_INIT);
    } catch (const altova::Error& e) {
        RDF_LOG("Error: %s", e.message().c_str());
        throw RdfException(ERROR_PROP_PARSER_INIT);
    } catch (const altova::Exception& e) {
        RDF_LOG("Exception: %s", e.message().c_str());
        throw RdfException(ERROR_PROP_PARSER_INIT);
    }
    // This is reached only when the loop finishes without a match; the document stays loaded.
    throw RdfException(ERROR_PROP_PRINTER_NOT_FOUND);
}

std::string ParseXml::saveDOMToString() {
    // Before any load, this serialises an empty binding instead of dereferencing the null holder.
    PrinterModel::CPrinterModel document = mDocument ? *mDocument : PrinterModel::CPrinterModel();
    return document.SaveToString(true);
}

PrinterModel::CmodelType ParseXml::getModelRootNode() const {
    return mModel ? *mModel : PrinterModel::CmodelType();
}
