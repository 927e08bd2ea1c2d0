// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

#include <xercesc/dom/DOMNode.hpp>

// The view every binding object is: one DOM node, possibly none.
namespace PrinterModel {

class TypeBase {
public:
    explicit TypeBase(xercesc::DOMNode* node = nullptr) : mNode(node) {}

    xercesc::DOMNode* GetNode() const { return mNode; }

    // The n-th child element (counting from 0) named `name` in no namespace, or null. A view
    // over no node has no children.
    xercesc::DOMNode* GetElementNth(const char* name, unsigned n) const;

protected:
    // The node to read from; a read through a view over no node fails with
    // altova::InvalidOperationException instead of following a null pointer.
    xercesc::DOMNode* readableNode() const;

private:
    xercesc::DOMNode* mNode;
};

// Child matching: an element whose local name (or node name when it has none) is `name` and
// whose namespace is empty. Comparison is exact; other children are passed over.
xercesc::DOMNode* firstChildElement(const xercesc::DOMNode* parent, const char* name);
xercesc::DOMNode* nextSiblingElement(const xercesc::DOMNode* node, const char* name);

// The attribute `name` (no namespace) of an element node, or null.
xercesc::DOMNode* findAttribute(const xercesc::DOMNode* element, const char* name);

} // namespace PrinterModel
