// SPDX-License-Identifier: Apache-2.0
#include "PrinterModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMText.hpp>

using namespace xercesc;

namespace PrinterModel {

std::string CsimpleContentType::text() const {
    return castAs<std::string>(readableNode());
}

void CvalueType::setText(const std::string& text) {
    DOMNode* element = readableNode();
    xmlbind::XmlString wide = xmlbind::fromUtf8(text);
    // Checked before anything changes: a document holding such a character no longer saves.
    if (!xmlbind::isXmlText(wide)) {
        throw altova::StringParseException("Text holds a character that XML cannot carry.");
    }
    DOMText* replacement = element->getOwnerDocument()->createTextNode(wide.c_str());
    while (DOMNode* child = element->getFirstChild()) {
        element->removeChild(child)->release();
    }
    element->appendChild(replacement);
}

} // namespace PrinterModel
