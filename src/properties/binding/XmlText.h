// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XercesDefs.hpp>

// Text between the DOM's 16-bit characters and the driver's byte strings, always as UTF-8 so
// that the result does not depend on the process locale.
namespace xmlbind {

using XmlString = std::basic_string<XMLCh>;

// Both fail with altova::StringParseException when the text cannot be transcoded (bytes that are
// not UTF-8, or an unpaired surrogate), never with the XML library's own exception.
std::string toUtf8(const XMLCh* text);
XmlString fromUtf8(const std::string& text);

// True when every character may stand in the text of an XML 1.0 document (no NUL, no control
// character but tab and line ends, no U+FFFE or U+FFFF); the serialiser refuses anything else.
bool isXmlText(const XmlString& text);

// The text a node stands for: the value of an attribute, text, CDATA, comment or processing
// instruction; for elements, entity references and documents the text and CDATA below them in
// document order (comments and processing instructions below contribute nothing).
std::string textContent(const xercesc::DOMNode* node);

} // namespace xmlbind
