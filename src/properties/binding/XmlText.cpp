// SPDX-License-Identifier: Apache-2.0
#include "XmlText.h"

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "BindingExceptions.h"

using namespace xercesc;

namespace xmlbind {

std::string toUtf8(const XMLCh* text) {
    if (text == nullptr || *text == 0) {
        return std::string();
    }
    try {
        TranscodeToStr utf8(text, "UTF-8");
        return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    } catch (const XMLException&) {
        throw altova::StringParseException("Text cannot be written as UTF-8.");
    }
}

XmlString fromUtf8(const std::string& text) {
    if (text.empty()) {
        return XmlString();
    }
    try {
        TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
        return XmlString(wide.str(), wide.length());
    } catch (const XMLException&) {
        throw altova::StringParseException("Text is not valid UTF-8.");
    }
}

bool isXmlText(const XmlString& text) {
    for (XMLCh c : text) {
        bool control = c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
        if (control || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

namespace {

void appendChildrenText(const DOMNode* parent, XmlString& out) {
    for (const DOMNode* child = parent->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        switch (child->getNodeType()) {
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            if (const XMLCh* value = child->getNodeValue()) {
                out += value;
            }
            break;
        case DOMNode::ELEMENT_NODE:
        case DOMNode::ENTITY_REFERENCE_NODE:
            appendChildrenText(child, out);
            break;
        default:
            break;
        }
    }
}

} // namespace

std::string textContent(const DOMNode* node) {
    if (node == nullptr) {
        return std::string();
    }
    switch (node->getNodeType()) {
    case DOMNode::ATTRIBUTE_NODE:
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE:
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
    case DOMNode::COMMENT_NODE:
        return toUtf8(node->getNodeValue());
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::DOCUMENT_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE: {
        XmlString text;
        appendChildrenText(node, text);
        return toUtf8(text.c_str());
    }
    default:
        return std::string();
    }
}

} // namespace xmlbind
