// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <xercesc/dom/DOMDocument.hpp>

#include <string>

// Parsed printer-model documents shared by the readers that only read them, keyed by their exact
// text: every media reader of a page is handed the same document text, and parsing it again for
// each reader would cost more than all the reading. A reader gets the document that parsing the
// text would give, so what it reads does not change. Single-threaded, like the readers.
namespace ParsedDocumentCache {

// The parsed document of `xml`, parsed now when no reader holds it and it was not kept; fails
// as the binding's loading does. Each call must be matched by one `release`.
xercesc::DOMDocument* acquire(const std::string& xml);

// Gives a document back. The most recently used documents stay parsed for the next reader.
void release(xercesc::DOMDocument* document);

} // namespace ParsedDocumentCache
