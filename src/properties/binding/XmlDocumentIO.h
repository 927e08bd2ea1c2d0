// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include <xercesc/dom/DOMDocument.hpp>

// Loading, saving and creating DOM documents. Xerces must be initialised by the caller.
namespace xmlbind {

// Most entity expansions a loaded document may cause; guards against expansion bombs.
constexpr unsigned kEntityExpansionLimit = 10000;

// Parses the text without validation, with namespaces, from memory. External DTDs and external
// entities are never fetched: a document that needs them fails to load. Fatal errors fail with
// altova::DataSourceUnavailableException ("Xerces SAX error while loading: ..." and the like).
// The caller owns the returned document.
xercesc::DOMDocument* loadXml(const std::string& xml);

// The document serialised as UTF-8, pretty-printed when asked; failures are
// altova::DataTargetUnavailableException.
std::string saveXml(const xercesc::DOMDocument* document, bool prettyPrint);

// A new document without a root element; the caller owns it.
xercesc::DOMDocument* createXml();

} // namespace xmlbind
