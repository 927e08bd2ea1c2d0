// SPDX-License-Identifier: Apache-2.0
#include "BindingNodes.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include "BindingExceptions.h"
#include "XmlText.h"

using namespace xercesc;

namespace PrinterModel {

namespace {

// True only when the 16-bit text equals the ASCII name character for character and ends where the
// name ends. Each byte is widened as unsigned before comparing, and a null text never matches.
bool equalsAscii(const XMLCh* text, const char* ascii) {
    if (text == nullptr) {
        return false;
    }
    for (; *ascii != '\0'; ++text, ++ascii) {
        if (*text != static_cast<XMLCh>(static_cast<unsigned char>(*ascii))) {
            return false;
        }
    }
    // After the loop the text must also be at its terminator: for "names" against "name" the loop
    // stops on 's', so the result is false.
    return *text == 0;
}

bool inNoNamespace(const DOMNode* node) {
    const XMLCh* uri = node->getNamespaceURI();
    return uri == nullptr || *uri == 0;
}

// Attributes, text and comments fail the node-type check before any name is read. An element in
// any namespace is refused even when its local name is equal.
bool matches(const DOMNode* node, const char* name) {
    if (node->getNodeType() != DOMNode::ELEMENT_NODE || !inNoNamespace(node)) {
        return false;
    }
    const XMLCh* localName = node->getLocalName();
    return equalsAscii(localName != nullptr ? localName : node->getNodeName(), name);
}

// The starting node itself is tested first. Callers pass a first child or a next sibling, so the
// node they hold is never returned again.
DOMNode* firstMatchFrom(DOMNode* node, const char* name) {
    while (node != nullptr && !matches(node, name)) {
        node = node->getNextSibling();
    }
    return node;
}

} // namespace

DOMNode* firstChildElement(const DOMNode* parent, const char* name) {
    return parent == nullptr ? nullptr : firstMatchFrom(parent->getFirstChild(), name);
}

DOMNode* nextSiblingElement(const DOMNode* node, const char* name) {
    return node == nullptr ? nullptr : firstMatchFrom(node->getNextSibling(), name);
}

DOMNode* findAttribute(const DOMNode* element, const char* name) {
    if (element == nullptr || element->getNodeType() != DOMNode::ELEMENT_NODE) {
        return nullptr;
    }
    const DOMNamedNodeMap* attributes = element->getAttributes();
    // The map is checked for null in the loop condition, so an element without an attribute map
    // simply yields null.
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
        DOMNode* attribute = attributes->item(i);
        if (inNoNamespace(attribute) &&
            equalsAscii(attribute->getLocalName() != nullptr ? attribute->getLocalName()
                                                             : attribute->getNodeName(),
                        name)) {
            return attribute;
        }
    }
    return nullptr;
}

// n counts matching children only. For n = 2 the loop takes two further matches after the first
// one and passes over differently named children in between. Running out of matches returns null.
DOMNode* TypeBase::GetElementNth(const char* name, unsigned n) const {
    DOMNode* node = firstChildElement(mNode, name);
    while (node != nullptr && n > 0) {
        node = nextSiblingElement(node, name);
        --n;
    }
    return node;
}

// Every read path uses this instead of GetNode(), so the pointer it returns is never null.
DOMNode* TypeBase::readableNode() const {
    if (mNode == nullptr) {
        throw altova::InvalidOperationException("Cannot read through an object over no node.");
    }
    return mNode;
}

} // namespace PrinterModel
